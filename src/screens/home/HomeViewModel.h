#pragma once

#include "APIClient.h"
#include "ActivityItem.h"
#include "EpisodeListModel.h"
#include "FanPhoto.h"
#include "HomeSectionModel.h"
#include "HomeSectionRows.h"
#include "TaskKeeper.h"
#include "TrendingEpisode.h"
#include "VazaVarTopic.h"
#include "Video.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class WatchHistoryStore;
class ContentMapStore;

// The Home tab: five feeds loaded side by side into one dashboard, the local watch history,
// and the two site pages that can take the dashboard's place. Only the episodes feed reports a
// failure; every other feed keeps what it had. Once the view has gone, nothing a load brings
// is applied.
class HomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for the Home tab")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(Presentation presentation READ presentation NOTIFY presentationChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY presentationChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY presentationChanged) // empty: none
    Q_PROPERTY(
        bool showConcertGuide READ showConcertGuide WRITE setShowConcertGuide NOTIFY presentationChanged)
    Q_PROPERTY(bool showNewReleases READ showNewReleases WRITE setShowNewReleases NOTIFY presentationChanged)

    // Layout: the view reports the width it is given; the recent grid follows.
    Q_PROPERTY(double contentWidth READ contentWidth WRITE setContentWidth NOTIFY columnsChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)

    // Latest-episode hero: the first loaded episode.
    Q_PROPERTY(bool showsHero READ showsHero NOTIFY episodesChanged)
    Q_PROPERTY(QString heroTitle READ heroTitle NOTIFY episodesChanged)
    Q_PROPERTY(QString heroDescription READ heroDescription NOTIFY episodesChanged) // empty: no line
    Q_PROPERTY(QUrl heroThumbnail READ heroThumbnail NOTIFY episodesChanged)        // empty: placeholder
    Q_PROPERTY(QString heroViewsText READ heroViewsText NOTIFY episodesChanged)     // "1,234,567 views"
    Q_PROPERTY(QString heroFiresText READ heroFiresText NOTIFY episodesChanged)     // "1234 fires"
    Q_PROPERTY(QString heroAccessibleName READ heroAccessibleName NOTIFY episodesChanged)

    // Sections. Each list model's roles are listed where it is made (HomeViewModel.cpp) and in
    // the section's comment here.
    // videoId, title, thumbnail (url, empty: grey box), progress (fraction), accessibleName
    Q_PROPERTY(HomeSectionModel *continueWatching READ continueWatching CONSTANT)
    Q_PROPERTY(bool showsContinueWatching READ showsContinueWatching NOTIFY continueWatchingChanged)
    // Elements 2 to min(n, 2·columns + 1) of the loaded episodes, as episode cards.
    Q_PROPERTY(EpisodeListModel *recentEpisodes READ recentEpisodes CONSTANT)
    Q_PROPERTY(bool showsRecentEpisodes READ showsRecentEpisodes NOTIFY episodesChanged)
    // episodeId, title, thumbnail (url, empty: no picture), firesText
    Q_PROPERTY(HomeSectionModel *trending READ trending CONSTANT)
    Q_PROPERTY(bool showsTrending READ showsTrending NOTIFY sectionsChanged)
    // topicId, title, category (key, empty: no dot), authorName, commentCount, voteScore,
    // hasDivider, accessibleName
    Q_PROPERTY(HomeSectionModel *topics READ topics CONSTANT)
    Q_PROPERTY(bool showsTopics READ showsTopics NOTIFY sectionsChanged)
    // itemId, type, symbol, summary, actorName, timeAgo, hasDivider (first five items only)
    Q_PROPERTY(HomeSectionModel *activity READ activity CONSTANT)
    Q_PROPERTY(bool showsFollowing READ showsFollowing NOTIFY sectionsChanged)
    // photoId, thumbnail (only photos whose thumbnail gives a web address)
    Q_PROPERTY(HomeSectionModel *photos READ photos CONSTANT)
    Q_PROPERTY(bool showsPhotos READ showsPhotos NOTIFY sectionsChanged)

    // Statistics: the total when it is 1 or more, else the loaded count and "+".
    Q_PROPERTY(QString episodesFigure READ episodesFigure NOTIFY sectionsChanged)
    Q_PROPERTY(QString photosFigure READ photosFigure NOTIFY sectionsChanged)
    Q_PROPERTY(QString topicsFigure READ topicsFigure NOTIFY sectionsChanged)
public:
    enum Presentation { ConcertGuide, NewReleases, Loading, Error, Dashboard };
    Q_ENUM(Presentation)

    static constexpr int kLatestLimit = 25;
    static constexpr int kTopicLimit = 5;
    static constexpr int kPhotoLimit = 6;
    static constexpr int kActivityLimit = 5;
    static constexpr int kContinueWatchingLimit = 10;
    static constexpr double kCardMinWidth = 240;
    static constexpr double kSidePadding = 24;

    struct Dependencies
    {
        APIClient *client = nullptr;
        AuthStore *authStore = nullptr;
        WatchHistoryStore *watchHistory = nullptr;
        ContentMapStore *contentMap = nullptr;
        QUrl siteBaseURL;
    };

    explicit HomeViewModel(const Dependencies &dependencies, QObject *parent = nullptr);
    ~HomeViewModel() override;

    QString title() const;
    Presentation presentation() const;
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool showConcertGuide() const { return m_showConcertGuide; }
    void setShowConcertGuide(bool show);
    bool showNewReleases() const { return m_showNewReleases; }
    void setShowNewReleases(bool show);

    double contentWidth() const { return m_contentWidth; }
    void setContentWidth(double width);
    int columns() const;
    // max(1, trunc((width − 48) / 240))
    static int columnsForWidth(double width);
    // The width of a progress bar over a picture `pictureWidth` wide: unclamped (the picture
    // clips it), none at 0 or less.
    Q_INVOKABLE static double progressBarWidth(double pictureWidth, double progress);

    const QList<Video> &latestEpisodes() const { return m_latestEpisodes; }
    const QList<TrendingEpisode> &trendingEpisodes() const { return m_trendingEpisodes; }
    const QList<VazaVarTopic> &recentTopics() const { return m_recentTopics; }
    const QList<FanPhoto> &latestPhotos() const { return m_latestPhotos; }
    const QList<ActivityItem> &activityFeed() const { return m_activityFeed; }
    qint64 totalEpisodes() const { return m_totalEpisodes; }
    qint64 totalPhotos() const { return m_totalPhotos; }
    qint64 totalTopics() const { return m_totalTopics; }

    bool showsHero() const { return !m_latestEpisodes.isEmpty(); }
    QString heroTitle() const;
    QString heroDescription() const;
    QUrl heroThumbnail() const;
    QString heroViewsText() const;
    QString heroFiresText() const;
    QString heroAccessibleName() const;

    HomeSectionModel *continueWatching() const { return m_continueWatching; }
    bool showsContinueWatching() const { return m_continueWatching->count() > 0; }
    EpisodeListModel *recentEpisodes() const { return m_recentEpisodes; }
    bool showsRecentEpisodes() const { return m_recentEpisodes->rowCount() > 0; }
    HomeSectionModel *trending() const { return m_trending; }
    bool showsTrending() const { return !m_trendingEpisodes.isEmpty(); }
    HomeSectionModel *topics() const { return m_topics; }
    bool showsTopics() const { return !m_recentTopics.isEmpty(); }
    HomeSectionModel *activity() const { return m_activity; }
    bool showsFollowing() const;
    HomeSectionModel *photos() const { return m_photos; }
    bool showsPhotos() const { return !m_latestPhotos.isEmpty(); }

    QString episodesFigure() const;
    QString photosFigure() const;
    QString topicsFigure() const;
    // The total when it is 1 or more, else `count` followed by "+".
    static QString figure(qint64 total, qsizetype count);
    // The symbol of an activity's type (exact match), "circle" for any other.
    static QString activitySymbol(const QString &type);

    // The view was shown: the screen's own load of the five feeds.
    Q_INVOKABLE void appear();
    // "Retry": a fresh load of the five feeds that the view's going does not stop.
    Q_INVOKABLE void retry();
    // The view has gone: no load applies anything any more, and the model deletes itself.
    Q_INVOKABLE void retire();

    // Clicks.
    Q_INVOKABLE void selectHero();
    Q_INVOKABLE void selectContinueWatching(int row);
    Q_INVOKABLE void selectRecentEpisode(int row);
    Q_INVOKABLE void selectTopic(int row);
    // "View All": a SidebarTab value (episodes, vazavar or photos).
    Q_INVOKABLE void viewAll(int tab);
    // "Clear" of "Continue Watching".
    Q_INVOKABLE void clearHistory();
    // "Copy Link" of a recent episode card; the link is the site base URL, "/p/" and the id.
    Q_INVOKABLE QString recentEpisodeLink(int row) const;
    Q_INVOKABLE void copyRecentEpisodeLink(int row) const;
    // The episode a continue-watching entry opens: the loaded one with its id, else one built
    // from the entry alone.
    Video episodeForHistoryEntry(const QString &videoId) const;

Q_SIGNALS:
    void presentationChanged();
    void columnsChanged();
    void episodesChanged();
    void continueWatchingChanged();
    void sectionsChanged();
    void videoSelected(const Video &video);
    void topicSelected(qint64 topicId);
    void tabSwitchRequested(int tab);

private:
    QCoro::Task<void> runDashboard(quint64 generation);
    QCoro::Task<void> loadLatestEpisodes(quint64 generation);
    QCoro::Task<void> loadTrendingEpisodes(quint64 generation);
    QCoro::Task<void> loadHomeTopics(quint64 generation);
    QCoro::Task<void> loadHomePhotos(quint64 generation);
    QCoro::Task<void> loadActivityFeed(quint64 generation);
    bool isCurrent(quint64 generation) const { return generation == m_generation && !m_retired; }

    void refreshRecent();
    void refreshContinueWatching();
    void refreshTrending();
    void refreshTopics();
    void refreshActivity();
    void refreshPhotos();
    void memberChanged();
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    QPointer<APIClient> m_client;
    QPointer<AuthStore> m_authStore;
    QPointer<WatchHistoryStore> m_watchHistory;
    QUrl m_siteBaseURL;

    QList<Video> m_latestEpisodes;
    QList<TrendingEpisode> m_trendingEpisodes;
    QList<VazaVarTopic> m_recentTopics;
    QList<FanPhoto> m_latestPhotos;
    QList<ActivityItem> m_activityFeed;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    bool m_showConcertGuide = false;
    bool m_showNewReleases = false;
    qint64 m_totalEpisodes = 0;
    qint64 m_totalPhotos = 0; // no feed carries a photo total
    qint64 m_totalTopics = 0;
    double m_contentWidth = 0;
    std::optional<QString> m_memberUid;

    HomeSection<HomeContinueWatchingRow> *m_continueWatching;
    EpisodeListModel *m_recentEpisodes;
    HomeSection<HomeTrendingRow> *m_trending;
    HomeSection<HomeTopicRow> *m_topics;
    HomeSection<HomeActivityRow> *m_activity;
    HomeSection<HomePhotoRow> *m_photos;

    // A load applies its replies only while its generation is the latest and the view is there.
    quint64 m_generation = 0;
    bool m_retired = false;
    TaskKeeper m_tasks{this};
};
