/*
 * Holds the replies of a thread and translates them into model roles for a view. The thread model
 * changes the list through setReplies, append and removeId, and each change sits between begin and
 * end calls so that attached views stay in step. data() reads plain fields itself and asks the
 * thread for whatever depends on the source, the signed-in user or the editor. The editor's
 * position is not stored in the rows, so the thread must call refreshEditing when it moves.
 */
#include "ExternalCommentReplyListModel.h"

#include "ExternalCommentReplyThreadModel.h"
#include "LinkOpener.h"
#include "MediaURL.h"

#include <QDateTime>

ExternalCommentReplyListModel::ExternalCommentReplyListModel(const ExternalCommentReplyThreadModel *thread,
                                                             QUrl siteBaseURL, QObject *parent)
    : QAbstractListModel(parent), m_thread(thread), m_siteBaseURL(std::move(siteBaseURL))
{}

void ExternalCommentReplyListModel::setReplies(const QList<ExternalCommentReply> &replies)
{
    beginResetModel();
    m_replies = replies;
    endResetModel();
}

void ExternalCommentReplyListModel::append(const ExternalCommentReply &reply)
{
    const int row = int(m_replies.size());
    beginInsertRows({}, row, row);
    m_replies.append(reply);
    endInsertRows();
}

void ExternalCommentReplyListModel::removeId(qint64 id)
{
    // Walks from the end so that a removal does not shift the rows still to be visited. A reply
    // without an id never equals the argument and stays.
    for (int row = int(m_replies.size()) - 1; row >= 0; --row) {
        if (m_replies.at(row).id != id)
            continue;
        beginRemoveRows({}, row, row);
        m_replies.removeAt(row);
        endRemoveRows();
    }
}

void ExternalCommentReplyListModel::refreshEditing()
{
    // An empty list has no first or last index to report. Only the editing role is named, so views
    // need not read the others again.
    if (!m_replies.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_replies.size()) - 1), {IsEditingRole});
}

int ExternalCommentReplyListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_replies.size());
}

QUrl ExternalCommentReplyListModel::avatarUrl(const ExternalCommentReply &reply) const
{
    // A picture that is missing, cannot be resolved or is not openable gives an empty URL.
    const auto &picture = reply.kind == u"site" ? reply.photoUrl : reply.ytUserPhoto;
    const auto url = picture ? mediaURL(*picture, m_siteBaseURL) : std::nullopt;
    return url && LinkOpener::canOpen(*url) ? *url : QUrl();
}

QVariant ExternalCommentReplyListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range and child indexes, so the at() below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ExternalCommentReply &reply = m_replies.at(index.row());
    switch (role) {
    case StableIdRole:
        return reply.stableId();
    case ReplyIdRole:
        return reply.id ? QVariant(*reply.id) : QVariant();
    case BodyRole:
        return reply.body;
    case AuthorNameRole:
        return m_thread->authorName(reply);
    case OriginRole:
        return m_thread->origin(reply);
    case BadgeTextRole:
        return m_thread->badgeText(reply);
    case AvatarUrlRole:
        return avatarUrl(reply);
    case TimeTextRole: {
        // The age is worked out on each read; nothing here signals a change as time passes.
        const auto stamp = m_thread->timestamp(reply);
        return stamp ? ExternalCommentReplyThreadModel::timeText(*stamp, QDateTime::currentDateTimeUtc())
                     : QString();
    }
    case LikeCountRole:
        return reply.likeCount.value_or(0);
    case LikeCountTextRole:
        return QString::number(reply.likeCount.value_or(0));
    case WasEditedRole:
        return reply.wasEdited.value_or(false);
    case IsPendingRole:
        return reply.status == u"pending";
    case IsOwnRole:
        return m_thread->isOwn(reply);
    case IsEditingRole:
        return m_thread->isEditing(reply);
    default:
        return {};
    }
}

QHash<int, QByteArray> ExternalCommentReplyListModel::roleNames() const
{
    return {
        {StableIdRole, "stableId"},   {ReplyIdRole, "replyId"},
        {BodyRole, "body"},           {AuthorNameRole, "authorName"},
        {OriginRole, "origin"},       {BadgeTextRole, "badgeText"},
        {AvatarUrlRole, "avatarUrl"}, {TimeTextRole, "timeText"},
        {LikeCountRole, "likeCount"}, {WasEditedRole, "wasEdited"},
        {IsPendingRole, "isPending"}, {IsOwnRole, "isOwn"},
        {IsEditingRole, "isEditing"}, {LikeCountTextRole, "likeCountText"},
    };
}
