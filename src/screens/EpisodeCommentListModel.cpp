/*
 * Presents site, YouTube and Facebook comments as one flat list, in that order. Each row is
 * resolved through kindAt, and the sizes of the earlier lists are then subtracted to find the
 * record. Texts, times and reply totals come from the records, while like state, the current time
 * and reply threads are asked of the page. Because the model stores no copy of that page state,
 * the refresh methods have to be called when it changes, or views keep showing old values.
 */
#include "EpisodeCommentListModel.h"

#include "ExternalCommentReplyThreadModel.h"
#include "LinkOpener.h"
#include "PlayerViewModel.h"
#include "RelativeTime.h"

#include <QUrl>

namespace {

const QString kSite = QStringLiteral("site");
const QString kYouTube = QStringLiteral("youtube");
const QString kFacebook = QStringLiteral("facebook");

} // namespace

// The page is kept as a bare pointer and used without a null check in data, so it must be valid
// for as long as views read the model.
EpisodeCommentListModel::EpisodeCommentListModel(PlayerViewModel *page, QObject *parent)
    : QAbstractListModel(parent), m_page(page)
{}

void EpisodeCommentListModel::setComments(QList<VideoComment> site, QList<YouTubeComment> youtube,
                                          QList<FacebookComment> facebook)
{
    // All three lists change inside one reset, because the row offsets depend on their sizes
    // together. Views drop their old rows and never see a mix of old and new lists.
    beginResetModel();
    m_site = std::move(site);
    m_youtube = std::move(youtube);
    m_facebook = std::move(facebook);
    endResetModel();
}

QString EpisodeCommentListModel::kindAt(int row) const
{
    if (row < 0 || row >= total())
        return {};
    if (row < m_site.size())
        return kSite;
    // With 2 site and 3 YouTube comments, rows 0 and 1 are site, 2 to 4 YouTube, and 5 onwards
    // Facebook, up to total().
    return row < m_site.size() + m_youtube.size() ? kYouTube : kFacebook;
}

QString EpisodeCommentListModel::commentIdAt(int row) const
{
    const QString kind = kindAt(row);
    if (kind == kSite)
        return QString::number(m_site.at(row).id);
    // The offset turns the model's row into an index in its own list: with 2 site comments, row 4
    // is YouTube comment 2. An out-of-range row has an empty kind and falls through to the empty
    // result.
    if (kind == kYouTube)
        return m_youtube.at(row - m_site.size()).id();
    if (kind == kFacebook)
        return m_facebook.at(row - m_site.size() - m_youtube.size()).id();
    return {};
}

QString EpisodeCommentListModel::bodyAt(int row) const
{
    const QString kind = kindAt(row);
    if (kind == kSite)
        return m_site.at(row).body;
    if (kind == kYouTube)
        return m_youtube.at(row - m_site.size()).body;
    if (kind == kFacebook)
        return m_facebook.at(row - m_site.size() - m_youtube.size()).body;
    return {};
}

// The count stored in the record, before the page has its say; site rows and rows out of range
// give 0.
qint64 EpisodeCommentListModel::recordLikeCountAt(int row) const
{
    const QString kind = kindAt(row);
    if (kind == kYouTube)
        return m_youtube.at(row - m_site.size()).totalLikeCount();
    if (kind == kFacebook)
        return m_facebook.at(row - m_site.size() - m_youtube.size()).totalLikeCount();
    return 0;
}

qint64 EpisodeCommentListModel::replyTotalAt(int row) const
{
    const QString kind = kindAt(row);
    if (kind == kYouTube)
        return m_youtube.at(row - m_site.size()).totalReplyCount();
    if (kind == kFacebook)
        return m_facebook.at(row - m_site.size() - m_youtube.size()).totalReplyCount();
    return 0;
}

void EpisodeCommentListModel::refreshLikes(const QString &commentId)
{
    // Site rows are skipped because their like roles are constant, and a site id that happens to
    // match must not count. The loop goes on after a match, so each mirrored row with this id is
    // refreshed.
    for (int row = int(m_site.size()); row < total(); ++row)
        if (commentIdAt(row) == commentId)
            Q_EMIT dataChanged(index(row), index(row),
                               {LikeCountRole, LikeCountTextRole, IsLikedRole, IsLikingRole});
}

void EpisodeCommentListModel::refreshThreads()
{
    // Without mirrored comments the first index would lie past the last one, so nothing is
    // emitted.
    if (total() > m_site.size())
        Q_EMIT dataChanged(index(int(m_site.size())), index(total() - 1), {ReplyThreadRole});
}

void EpisodeCommentListModel::refreshTimes()
{
    // The time texts are relative to the page's clock and age without any change in the records.
    if (total() > 0)
        Q_EMIT dataChanged(index(0), index(total() - 1), {TimeTextRole});
}

int EpisodeCommentListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : total();
}

QVariant EpisodeCommentListModel::data(const QModelIndex &index, int role) const
{
    // Past this check the row is in range, so exactly one of the three pointers below is set. The
    // last branches rely on that when they use `facebook` without testing it.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const QString kind = kindAt(row);
    const bool mirrored = kind != kSite;
    // These pointers reach into the stored lists and hold only for this call, since setComments
    // replaces the contents.
    const VideoComment *site = kind == kSite ? &m_site.at(row) : nullptr;
    const YouTubeComment *youtube = kind == kYouTube ? &m_youtube.at(row - m_site.size()) : nullptr;
    const FacebookComment *facebook =
        kind == kFacebook ? &m_facebook.at(row - m_site.size() - m_youtube.size()) : nullptr;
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
        // A comment without a time gives an empty text, not a made-up date.
        return time ? relativeDateText(*time, m_page->now()) : QString();
    }
    case HasAvatarRole:
        return youtube && youtube->ytUserPhoto && QUrl(*youtube->ytUserPhoto, QUrl::StrictMode).isValid() &&
               !youtube->ytUserPhoto->isEmpty();
    case AvatarUrlRole: {
        if (!youtube || !youtube->ytUserPhoto)
            return QUrl();
        // The address must both parse strictly and be accepted by LinkOpener; otherwise the view
        // gets an empty URL.
        const QUrl url(*youtube->ytUserPhoto, QUrl::StrictMode);
        return url.isValid() && LinkOpener::canOpen(url) ? url : QUrl();
    }
    case LikeCountRole:
        // The page receives the record's count along with the id and decides the number shown. The
        // text role makes the same call, so both roles agree.
        return mirrored ? m_page->displayedLikeCount(commentIdAt(row), recordLikeCountAt(row)) : 0;
    case LikeCountTextRole:
        return QString::number(mirrored ? m_page->displayedLikeCount(commentIdAt(row), recordLikeCountAt(row))
                                        : 0);
    case IsLikedRole:
        return mirrored && m_page->likedExternalCommentIds().contains(commentIdAt(row));
    case IsLikingRole:
        return mirrored && m_page->isLikingExternalComment(commentIdAt(row));
    // The page is given the model's own row, with the site rows counted in, not an index inside
    // the YouTube or Facebook list.
    case ReplyThreadRole:
        // Null for a site comment, so the row's typed property takes it.
        return QVariant::fromValue<QObject *>(mirrored ? m_page->replyThreadAt(row) : nullptr);
    default:
        return {};
    }
}

// These names are what QML delegates bind to, so renaming one breaks its bindings without a C++
// compile error.
QHash<int, QByteArray> EpisodeCommentListModel::roleNames() const
{
    return {
        {KindRole, "kind"},           {CommentIdRole, "commentId"},     {AuthorNameRole, "authorName"},
        {BodyRole, "body"},           {TimeTextRole, "timeText"},       {HasAvatarRole, "hasAvatar"},
        {AvatarUrlRole, "avatarUrl"}, {LikeCountRole, "likeCount"},     {IsLikedRole, "isLiked"},
        {IsLikingRole, "isLiking"},   {ReplyThreadRole, "replyThread"}, {LikeCountTextRole, "likeCountText"},
    };
}
