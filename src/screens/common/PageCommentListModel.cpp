/*
 * Turns a flat comment list into view rows and answers the view's role lookups for them. The owner
 * arranges comments with arrangePageComments() and gives the rows to the keyed base model, while
 * setActions() separately supplies the reader and the reply target. data() combines the two when
 * asked, so a new reader or target needs a dataChanged for the dependent roles, not new rows.
 */
#include "PageCommentListModel.h"

#include "LinkOpener.h"

bool PageCommentRow::operator==(const PageCommentRow &other) const
{
    const PageComment &a = comment;
    const PageComment &b = other.comment;
    return isReply == other.isReply && a.id == b.id && a.parentId == b.parentId && a.uid == b.uid &&
           a.displayName == b.displayName && a.photoUrl == b.photoUrl && a.body == b.body &&
           a.createdAt == b.createdAt;
}

QList<PageCommentRow> arrangePageComments(const QList<PageComment> &comments)
{
    QList<PageCommentRow> rows;
    rows.reserve(comments.size());
    // One scan for replies per top-level comment: ids 1, 2 and 3, with 3 answering 1, come out as
    // 1, 3, 2.
    for (const PageComment &top : comments) {
        if (top.parentId)
            continue;
        rows.append({top, false});
        for (const PageComment &reply : comments)
            if (reply.parentId == top.id)
                rows.append({reply, true});
    }
    return rows;
}

PageCommentListModel::PageCommentListModel(QObject *parent) : KeyedListModel<PageCommentRow>(parent) {}

void PageCommentListModel::setActions(const PageCommentActions &actions)
{
    if (actions == m_actions)
        return;
    m_actions = actions;
    // With no rows the last index would be -1, so nothing is announced.
    if (!rows().isEmpty())
        Q_EMIT dataChanged(index(0), index(int(rows().size()) - 1),
                           {IsOwnRole, CanReplyRole, IsReplyTargetRole});
}

bool PageCommentListModel::isOwn(const PageComment &comment) const
{
    // An empty memberUid equals no uid, so signed out no comment is own.
    return m_actions.memberUid == comment.uid;
}

QUrl PageCommentListModel::photoUrl(const PageComment &comment)
{
    if (!comment.photoUrl)
        return {};
    // Strict parsing makes a malformed address invalid instead of repairing it.
    const QUrl url(*comment.photoUrl, QUrl::StrictMode);
    return url.isValid() && LinkOpener::canOpen(url) ? url : QUrl();
}

QVariant PageCommentListModel::data(const QModelIndex &index, int role) const
{
    const PageCommentRow *row = rowAt(index);
    if (!row)
        return {};
    const PageComment &c = row->comment;
    switch (role) {
    case CommentIdRole:
        return double(c.id);
    case IsReplyRole:
        return row->isReply;
    case DisplayNameRole:
        return c.displayName;
    case CreatedAtRole:
        return c.createdAt;
    case BodyRole:
        return c.body;
    case PhotoUrlRole:
        return photoUrl(c);
    case IsOwnRole:
        return isOwn(c);
    case CanReplyRole:
        // Replies go one level deep, so a reply row never offers one.
        return !row->isReply && m_actions.memberUid.has_value();
    case IsReplyTargetRole:
        return !row->isReply && m_actions.replyingTo == c.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> PageCommentListModel::roleNames() const
{
    return {
        {CommentIdRole, "commentId"}, {IsReplyRole, "isReply"},   {DisplayNameRole, "displayName"},
        {CreatedAtRole, "createdAt"}, {BodyRole, "body"},         {PhotoUrlRole, "photoUrl"},
        {IsOwnRole, "isOwn"},         {CanReplyRole, "canReply"}, {IsReplyTargetRole, "isReplyTarget"},
    };
}
