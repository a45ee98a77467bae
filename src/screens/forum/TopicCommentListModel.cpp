/*
 * Serves a topic's comments to QML as list rows, with the values a row draws worked out on request
 * in data. Changes to the comments go through replaceRows of the base class. The member's uid and
 * the reactions are kept beside the rows, so their setters emit dataChanged themselves for the one
 * role affected. Reactions are looked up by comment id, which lets them apply to rows loaded
 * later.
 */
#include "TopicCommentListModel.h"

#include "LinkOpener.h"
#include "MediaURL.h"
#include "ReactionKind.h"
#include "RelativeTime.h"

#include <algorithm>

TopicCommentListModel::TopicCommentListModel(QUrl siteBaseURL, QObject *parent)
    : KeyedListModel(parent), m_siteBaseURL(std::move(siteBaseURL))
{}

void TopicCommentListModel::setComments(const QList<VazaVarComment> &comments)
{
    replaceRows(comments);
}

void TopicCommentListModel::append(const QList<VazaVarComment> &comments)
{
    // The new page goes after the present rows without a search for repeated ids.
    if (!comments.isEmpty())
        replaceRows(rows() + comments);
}

int TopicCommentListModel::removeComment(qint64 commentId)
{
    QList<VazaVarComment> kept = rows();
    // removeIf goes through the whole copy and returns how many rows it dropped, so a comment
    // repeated by paging counts more than once. With 0 the model is left untouched.
    const int removed =
        int(kept.removeIf([commentId](const VazaVarComment &c) { return c.id == commentId; }));
    if (removed > 0)
        replaceRows(kept);
    return removed;
}

void TopicCommentListModel::setMemberUid(const QString &uid)
{
    if (uid == m_memberUid)
        return;
    m_memberUid = uid;
    // Only isOwn is derived from the uid. With no rows the last index would be -1, hence the test.
    if (!rows().isEmpty())
        Q_EMIT dataChanged(index(0), index(int(rows().size()) - 1), {IsOwnRole});
}

void TopicCommentListModel::setCommentReaction(qint64 commentId, const ReactionCounts &counts,
                                               const std::optional<QString> &mine)
{
    m_commentReactions.insert(commentId, counts);
    // No entry means no reaction of the member's own, so a withdrawn reaction has to be removed or
    // its chip would stay marked.
    if (mine)
        m_myCommentReactions.insert(commentId, *mine);
    else
        m_myCommentReactions.remove(commentId);
    // The loop does not stop at the first match, since the same comment may stand in several rows.
    // With no match the values are still stored for later.
    for (int row = 0; row < rows().size(); ++row)
        if (rows().at(row).id == commentId)
            Q_EMIT dataChanged(index(row), index(row), {ReactionsRole});
}

QVariantList TopicCommentListModel::reactionChips(const std::optional<ReactionCounts> &counts,
                                                  const std::optional<QString> &mine)
{
    QVariantList chips;
    // Each kind gets a chip even when counts is absent, so the bar keeps its set and order of
    // chips. An empty mine equals no key and leaves them all unmarked.
    for (const ReactionKind &kind : ReactionKind::all()) {
        const qint64 count = counts ? counts->count(kind.key).value_or(0) : 0;
        chips.append(QVariantMap{{QStringLiteral("key"), kind.key},
                                 {QStringLiteral("emoji"), kind.emoji},
                                 {QStringLiteral("label"), kind.menuLabel},
                                 {QStringLiteral("count"), double(count)},
                                 {QStringLiteral("countText"), QString::number(count)},
                                 {QStringLiteral("own"), mine == kind.key}});
    }
    return chips;
}

int TopicCommentListModel::indentFor(qint64 depth)
{
    // Clamped while still 64-bit, so a huge depth cannot wrap when narrowed to int. Depth 2 gives
    // 32, depth 7 is held at 3 and gives 48, and depth -1 gives 0.
    return int(std::clamp<qint64>(depth, 0, kMaxIndentLevel)) * kIndentStep;
}

QString TopicCommentListModel::authorName(const std::optional<QString> &displayName,
                                          const std::optional<QString> &handle)
{
    if (displayName)
        return *displayName;
    if (handle)
        return *handle;
    return QStringLiteral("Anonymous");
}

QVariant TopicCommentListModel::data(const QModelIndex &index, int role) const
{
    const VazaVarComment *row = rowAt(index);
    if (!row)
        return {};
    const VazaVarComment &c = *row;
    switch (role) {
    case CommentIdRole:
        // Passed as a double, the number type of QML; whole numbers are exact up to 2^53.
        return double(c.id);
    case DepthRole:
        return double(c.depth);
    case IndentRole:
        return indentFor(c.depth);
    case AuthorNameRole:
        return authorName(c.displayName, c.handle);
    case AvatarRole: {
        const auto url = c.photoURL ? mediaURL(*c.photoURL, m_siteBaseURL) : std::nullopt;
        // An avatar that is missing, does not resolve or is refused by canOpenLink becomes an
        // empty URL.
        return url && LinkOpener::canOpenLink(url->toString()) ? *url : QUrl();
    }
    case TimeTextRole:
        return abbreviatedDateTimeText(c.createdAt);
    case BodyRole:
        return c.body;
    case VoteScoreRole:
        return double(c.voteScore);
    case ReplyCountRole:
        // A missing or negative reply count shows as 0, whereas the vote score above may be
        // negative and is passed on as it is.
        return double(std::max<qint64>(0, c.replyCount.value_or(0)));
    case VoteScoreTextRole:
        return QString::number(c.voteScore);
    case ReplyCountTextRole:
        return QString::number(std::max<qint64>(0, c.replyCount.value_or(0)));
    case IsOwnRole:
        // Without the empty test, a signed-out reader would own any comment whose uid is empty.
        return !m_memberUid.isEmpty() && c.uid == m_memberUid;
    case ReactionsRole: {
        const auto counts = m_commentReactions.constFind(c.id);
        const auto mine = m_myCommentReactions.constFind(c.id);
        // A missing entry is turned into nullopt before use, because the end iterator must not be
        // dereferenced.
        return reactionChips(counts == m_commentReactions.cend() ? std::nullopt : std::optional(*counts),
                             mine == m_myCommentReactions.cend() ? std::nullopt : std::optional(*mine));
    }
    case AccessibleTextRole:
        // Joins the row into one sentence for assistive tools, in the form "name, time: body".
        return authorName(c.displayName, c.handle) + QStringLiteral(", ") +
               abbreviatedDateTimeText(c.createdAt) + QStringLiteral(": ") + c.body;
    default:
        return {};
    }
}

QHash<int, QByteArray> TopicCommentListModel::roleNames() const
{
    // Delegates bind to these names, so renaming one here breaks the QML that uses it.
    return {{CommentIdRole, "commentId"},
            {DepthRole, "depth"},
            {IndentRole, "indent"},
            {AuthorNameRole, "authorName"},
            {AvatarRole, "avatar"},
            {TimeTextRole, "timeText"},
            {BodyRole, "body"},
            {VoteScoreRole, "voteScore"},
            {ReplyCountRole, "replyCount"},
            {IsOwnRole, "isOwn"},
            {ReactionsRole, "reactions"},
            {AccessibleTextRole, "accessibleText"},
            {VoteScoreTextRole, "voteScoreText"},
            {ReplyCountTextRole, "replyCountText"}};
}
