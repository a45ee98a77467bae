#pragma once

#include "ContentMapStore.h"
#include "Video.h"
#include "WatchHistoryStore.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The episodes of a grid for the view: one row per episode with what its card shows, read
// from the record and by direct lookup in the watch history and the content maps. Rows are
// refreshed in place when a store changes, so visible cards follow without a reload.
class EpisodeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
public:
    enum Role {
        VideoIdRole = Qt::UserRole + 1,
        TitleRole,
        ThumbnailRole,
        ViewCountTextRole,
        LikeCountTextRole,
        ProgressRole,
        BandNameRole,
        GuestTextRole,
        RankRole,
        AccessibleTextRole,
    };

    // Relative thumbnail paths are resolved against `siteBaseURL`.
    explicit EpisodeListModel(WatchHistoryStore *history, ContentMapStore *contentMap, QUrl siteBaseURL,
                              QObject *parent = nullptr);

    const QList<Video> &videos() const { return m_videos; }
    void setVideos(const QList<Video> &videos);
    void append(const QList<Video> &videos);
    // Rows 1 to `ranked` (counting from 1) carry their position as a rank; 0 ranks none.
    void setRankedCount(int ranked);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "w/ " and the first guest's name, then " +" and the number of the others; empty for none.
    static QString guestText(const QList<GuestMapEntry> &guests);

private:
    void refreshRoles(const QList<int> &roles);

    QUrl m_siteBaseURL;
    QPointer<WatchHistoryStore> m_history;
    QPointer<ContentMapStore> m_contentMap;
    QList<Video> m_videos;
    int m_rankedCount = 0;
};
