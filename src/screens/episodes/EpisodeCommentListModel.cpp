/*
 * Flattens three kinds of comment into one keyed list and answers the view's roles from the
 * variant in each row. setComments replaces the rows; likes, the reader's uid and the current time
 * are kept beside them, and a change to one is announced for just the roles it affects. Likes are
 * held by comment id and reply threads by a composite key, so both outlast a reload. The row
 * accessors take any number and give an empty, zero or null result outside the list.
 */
#include "EpisodeCommentListModel.h"

#include "APIClient.h"
#include "ExternalCommentReplyThreadModel.h"
#include "LinkOpener.h"
#include "RelativeTime.h"

#include <QQmlEngine>

namespace {

const QString kSite = QStringLiteral("site");
const QString kYouTube = QStringLiteral("youtube");
const QString kFacebook = QStringLiteral("facebook");

const QString &kindOf(const EpisodeCommentRow &row)
{
    // The index follows the order of the types in EpisodeCommentRow's variant, so reordering them
    // there would mislabel every row.
    switch (row.comment.index()) {
    case 0:
        return kSite;
    case 1:
        return kYouTube;
    default:
        return kFacebook;
    }
}

QString idOf(const EpisodeCommentRow &row)
{
    if (const auto *site = std::get_if<VideoComment>(&row.comment))
        return QString::number(site->id);
    if (const auto *youtube = std::get_if<YouTubeComment>(&row.comment))
        return youtube->id();
    // The two tests above leave only the third type, so this std::get finds what it asks for.
    return std::get<FacebookComment>(row.comment).id();
}

// The picture of a comment from the video platform, used as sent: only a web address loads.
QUrl avatarUrlAt(const YouTubeComment *comment)
{
    // Null for the other two kinds, which lets data() pass its pointer on without testing it.
    if (!comment || !comment->ytUserPhoto)
        return {};
    const QUrl url(*comment->ytUserPhoto, QUrl::StrictMode);
    return url.isValid() && LinkOpener::canOpen(url) ? url : QUrl();
}

} // namespace

QString rowKey(const EpisodeCommentRow &row)
{
    // The kind keeps equal ids from different sources apart: id 12 gives "site:12" for a site
    // comment and "youtube:12" for a YouTube one.
    return kindOf(row) + u':' + idOf(row);
}

EpisodeCommentListModel::EpisodeCommentListModel(APIClient *client, QUrl siteBaseURL, QObject *parent)
    : KeyedListModel(parent), m_client(client), m_siteBaseURL(std::move(siteBaseURL))
{}

void EpisodeCommentListModel::setComments(const QList<VideoComment> &site,
                                          const QList<YouTubeComment> &youtube,
                                          const QList<FacebookComment> &facebook)
{
    QList<EpisodeCommentRow> next;
    next.reserve(site.size() + youtube.size() + facebook.size());
    // Site rows must go in first: setMemberUid looks for the first mirrored row and refreshes from
    // there to the end.
    for (const VideoComment &c : site)
        next.append({c});
    for (const YouTubeComment &c : youtube)
        next.append({c});
    for (const FacebookComment &c : facebook)
        next.append({c});
    replaceRows(next);
}

QString EpisodeCommentListModel::kindAt(int row) const
{
    return row >= 0 && row < total() ? kindOf(rows().at(row)) : QString();
}

const VideoComment *EpisodeCommentListModel::siteCommentAt(int row) const
{
    return row >= 0 && row < total() ? std::get_if<VideoComment>(&rows().at(row).comment) : nullptr;
}

QString EpisodeCommentListModel::commentIdAt(int row) const
{
    return row >= 0 && row < total() ? idOf(rows().at(row)) : QString();
}

QString EpisodeCommentListModel::bodyAt(int row) const
{
    if (row < 0 || row >= total())
        return {};
    // Compiles only while the body has the same type in all three comment types.
    return std::visit([](const auto &c) { return c.body; }, rows().at(row).comment);
}

qint64 EpisodeCommentListModel::recordLikeCountAt(int row) const
{
    if (row < 0 || row >= total())
        return 0;
    if (const auto *youtube = std::get_if<YouTubeComment>(&rows().at(row).comment))
        return youtube->totalLikeCount();
    if (const auto *facebook = std::get_if<FacebookComment>(&rows().at(row).comment))
        return facebook->totalLikeCount();
    return 0;
}

qint64 EpisodeCommentListModel::replyTotalAt(int row) const
{
    if (row < 0 || row >= total())
        return 0;
    if (const auto *youtube = std::get_if<YouTubeComment>(&rows().at(row).comment))
        return youtube->totalReplyCount();
    if (const auto *facebook = std::get_if<FacebookComment>(&rows().at(row).comment))
        return facebook->totalReplyCount();
    return 0;
}

void EpisodeCommentListModel::setLike(const QString &commentId, const MirroredLike &like)
{
    // An id without an entry compares as a default MirroredLike, so setting the default on an
    // untouched comment stores and announces nothing.
    if (like == m_likes.value(commentId))
        return;
    m_likes.insert(commentId, like);
    // The loop goes on after a match because an id is unique only within its kind, and both
    // mirrored kinds share m_likes. A site comment with the same id is passed over.
    for (int row = 0; row < total(); ++row)
        if (kindAt(row) != kSite && commentIdAt(row) == commentId)
            Q_EMIT dataChanged(index(row), index(row),
                               {LikeCountRole, LikeCountTextRole, IsLikedRole, IsLikingRole});
}

void EpisodeCommentListModel::setMemberUid(const std::optional<QString> &uid)
{
    if (uid == m_memberUid)
        return;
    // Threads already made stay as they are. The uid is part of their key, so when the view reads
    // the refreshed role it gets the thread that belongs to the new reader.
    m_memberUid = uid;
    // The mirrored rows follow the site's own.
    int first = 0;
    while (first < total() && kindAt(first) == kSite)
        ++first;
    // With three site rows and two mirrored ones, rows 3 to 4 are refreshed. With no mirrored row,
    // `first` equals total() and there is nothing to announce.
    if (first < total())
        Q_EMIT dataChanged(index(first), index(total() - 1), {ReplyThreadRole});
}

void EpisodeCommentListModel::setNow(const QDateTime &now)
{
    if (now == m_now)
        return;
    m_now = now;
    // An empty list has no valid index to announce.
    if (total() > 0)
        Q_EMIT dataChanged(index(0), index(total() - 1), {TimeTextRole});
}

qint64 EpisodeCommentListModel::shownLikeCount(int row) const
{
    // A stored count wins even when it is 0, since an optional holding 0 still has a value. With
    // none stored, a record count of 7 shows as 7.
    return m_likes.value(commentIdAt(row)).count.value_or(recordLikeCountAt(row));
}

ExternalCommentReplyThreadModel *EpisodeCommentListModel::replyThreadAt(int row)
{
    const QString kind = kindAt(row);
    if (kind.isEmpty() || kind == kSite)
        return nullptr;
    const QString id = commentIdAt(row);
    const int replies = int(replyTotalAt(row));
    // The same four parts give back the same thread with its state. A reload that moves the reply
    // count from 2 to 3 changes the key, so the row gets a new thread built with the new count.
    const QString key =
        QStringList{kind, id, QString::number(replies), m_memberUid.value_or(QString())}.join(u'\n');
    // A reference into the hash: a new key gets a null entry here, which the assignment below
    // fills in place.
    ExternalCommentReplyThreadModel *&thread = m_replyThreads[key];
    if (!thread) {
        thread = new ExternalCommentReplyThreadModel(m_client, kind, id, replies, m_memberUid, m_siteBaseURL,
                                                     this);
        // Keeps the QML engine's garbage collector from deleting a thread the hash still points
        // to.
        QQmlEngine::setObjectOwnership(thread, QQmlEngine::CppOwnership);
    }
    return thread;
}

QVariant EpisodeCommentListModel::data(const QModelIndex &index, int role) const
{
    const EpisodeCommentRow *entry = rowAt(index);
    if (!entry)
        return {};
    const int row = index.row();
    const QString &kind = kindOf(*entry);
    const bool mirrored = kind != kSite;
    // Exactly one of these three is set, so once `site` and `youtube` are ruled out `facebook` can
    // be read without a test.
    const auto *site = std::get_if<VideoComment>(&entry->comment);
    const auto *youtube = std::get_if<YouTubeComment>(&entry->comment);
    const auto *facebook = std::get_if<FacebookComment>(&entry->comment);
    switch (role) {
    case KindRole:
        return kind;
    case CommentIdRole:
        return commentIdAt(row);
    case AuthorNameRole:
        if (site)
            return site->displayName.value_or(QStringLiteral("Anonymous"));
        if (youtube)
            return youtube->ytUserName.value_or(QStringLiteral("YouTube User"));
        return facebook->fbUserName.value_or(QStringLiteral("Facebook User"));
    case BodyRole:
        return bodyAt(row);
    case TimeTextRole: {
        const std::optional<QDateTime> &time = site      ? site->postedAt
                                               : youtube ? youtube->ytPublishedAt
                                                         : facebook->fbCreatedTime;
        return time ? relativeDateText(*time, m_now) : QString();
    }
    // An address that is not a web address counts as none: the line then has no avatar.
    case HasAvatarRole:
        return !avatarUrlAt(youtube).isEmpty();
    case AvatarUrlRole:
        return avatarUrlAt(youtube);
    case LikeCountRole:
        // Site rows give 0 or false for all the like roles, even when their id matches an entry in
        // m_likes.
        return mirrored ? shownLikeCount(row) : 0;
    case LikeCountTextRole:
        return QString::number(mirrored ? shownLikeCount(row) : 0);
    case IsLikedRole:
        return mirrored && m_likes.value(commentIdAt(row)).isLiked;
    case IsLikingRole:
        return mirrored && m_likes.value(commentIdAt(row)).isLiking;
    // Reading this role can create a thread and store it, which is why the const model is cast.
    case ReplyThreadRole:
        // Null for a site comment, so the row's typed property takes it; made when the row first draws.
        return QVariant::fromValue<QObject *>(
            mirrored ? const_cast<EpisodeCommentListModel *>(this)->replyThreadAt(row) : nullptr);
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeCommentListModel::roleNames() const
{
    return {
        {KindRole, "kind"},           {CommentIdRole, "commentId"},     {AuthorNameRole, "authorName"},
        {BodyRole, "body"},           {TimeTextRole, "timeText"},       {HasAvatarRole, "hasAvatar"},
        {AvatarUrlRole, "avatarUrl"}, {LikeCountRole, "likeCount"},     {IsLikedRole, "isLiked"},
        {IsLikingRole, "isLiking"},   {ReplyThreadRole, "replyThread"}, {LikeCountTextRole, "likeCountText"},
    };
}
