/*
 * Presents a flat list of videos to a grid, working out each role on demand from the record and
 * two stores that may be null. setVideos resets the model and append adds rows at the end. A
 * store's signal or a new ranked count leaves the rows alone and goes through refreshRoles, which
 * names just the role affected.
 */
#include "EpisodeListModel.h"

#include "LinkOpener.h"
#include "MediaURL.h"

#include <QLocale>

EpisodeListModel::EpisodeListModel(WatchHistoryStore *history, ContentMapStore *contentMap, QUrl siteBaseURL,
                                   QObject *parent)
    : QAbstractListModel(parent), m_siteBaseURL(std::move(siteBaseURL)), m_history(history),
      m_contentMap(contentMap)
{
    // A null store is never connected, and its roles then fall back to 0 or empty text in data().
    if (history)
        connect(history, &WatchHistoryStore::entriesChanged, this, [this] { refreshRoles({ProgressRole}); });
    if (contentMap) {
        connect(contentMap, &ContentMapStore::bandsByVideoIdChanged, this,
                [this] { refreshRoles({BandNameRole}); });
        connect(contentMap, &ContentMapStore::guestsByVideoIdChanged, this,
                [this] { refreshRoles({GuestTextRole}); });
    }
}

void EpisodeListModel::setVideos(const QList<Video> &videos)
{
    // Old and new rows are not compared: views start over even when the lists are equal.
    beginResetModel();
    m_videos = videos;
    endResetModel();
}

void EpisodeListModel::append(const QList<Video> &videos)
{
    // With nothing to add, the last row announced below would come before the first, a range
    // beginInsertRows does not accept.
    if (videos.isEmpty())
        return;
    // The last row is inclusive: 20 rows plus 10 more announces 20 to 29. This has to come before
    // the list grows.
    beginInsertRows({}, int(m_videos.size()), int(m_videos.size() + videos.size() - 1));
    m_videos.append(videos);
    endInsertRows();
}

void EpisodeListModel::setRankedCount(int ranked)
{
    if (ranked == m_rankedCount)
        return;
    m_rankedCount = ranked;
    refreshRoles({RankRole});
}

int EpisodeListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_videos.size());
}

QVariant EpisodeListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid index, one from another model or one past the end, so at() below stays
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Video &video = m_videos.at(index.row());
    // Both texts are made ahead of the switch because the accessible text uses them too. A missing
    // count reads as 0. Only views are grouped: in US English, 12345 of each gives "12,345 views,
    // 12345 fires".
    const QString views = QLocale().toString(video.viewCount.value_or(0));
    const QString likes = QString::number(video.siteLikeCount.value_or(0));
    switch (role) {
    case VideoIdRole:
        return video.id;
    case TitleRole:
        return video.title;
    case ThumbnailRole: {
        const auto url =
            video.thumbnailURL ? mediaURL(video.thumbnailURL->toString(), m_siteBaseURL) : std::nullopt;
        return url && LinkOpener::canOpen(*url) ? *url : QUrl();
    }
    case ViewCountTextRole:
        return views;
    case LikeCountTextRole:
        return likes;
    case ProgressRole: {
        // The QPointer becomes null when the store is deleted, so it is tested at each read.
        if (!m_history)
            return 0.0;
        const auto it = m_history->entriesById().constFind(video.id);
        return it == m_history->entriesById().constEnd() ? 0.0 : it->progress;
    }
    case BandNameRole: {
        const auto band = m_contentMap ? m_contentMap->band(video.id) : std::nullopt;
        return band ? band->name : QString();
    }
    case GuestTextRole:
        return m_contentMap ? guestText(m_contentMap->guests(video.id)) : QString();
    case RankRole:
        // With 3 ranked, rows 0 to 2 give 1 to 3 and row 3 gives 0, which stands for no rank.
        return index.row() < m_rankedCount ? index.row() + 1 : 0;
    case AccessibleTextRole:
        return video.title + QStringLiteral(", ") + views + QStringLiteral(" views, ") + likes +
               QStringLiteral(" fires");
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const
{
    return {{VideoIdRole, "videoId"},
            {TitleRole, "title"},
            {ThumbnailRole, "thumbnail"},
            {ViewCountTextRole, "viewCountText"},
            {LikeCountTextRole, "likeCountText"},
            {ProgressRole, "progress"},
            {BandNameRole, "bandName"},
            {GuestTextRole, "guestText"},
            {RankRole, "rank"},
            {AccessibleTextRole, "accessibleText"}};
}

QString EpisodeListModel::guestText(const QList<GuestMapEntry> &guests)
{
    if (guests.isEmpty())
        return {};
    QString text = QStringLiteral("w/ ") + guests.first().name;
    // Three guests give the first name and " +2"; a single guest gets no suffix.
    if (guests.size() > 1)
        text += QStringLiteral(" +") + QString::number(guests.size() - 1);
    return text;
}

void EpisodeListModel::refreshRoles(const QList<int> &roles)
{
    if (!m_videos.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_videos.size()) - 1), roles);
}
