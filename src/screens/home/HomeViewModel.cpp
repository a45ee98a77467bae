/*
 * Loads the home dashboard from five feeds and turns the replies into section rows. Both appear
 * and retry raise the generation and start runDashboard, which runs one coroutine per feed; a
 * reply is stored first, then a refresh method rebuilds its section and signals the change. The
 * watch history takes its own path: the store's signal rebuilds the continue-watching rows with no
 * request. Code resuming from a wait checks that the object still exists, then that its generation
 * is current, before it touches a member.
 */
#include "HomeViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "Clipboard.h"
#include "HomeFeedResponses.h"
#include "LinkOpener.h"
#include "MediaURL.h"
#include "PhotoLinks.h"
#include "ScreensLogging.h"
#include "SidebarTab.h"
#include "TopicListModel.h"
#include "WatchHistoryStore.h"

#include <QLocale>
#include <cmath>

namespace {

// A thumbnail of a record that the site gives as a media reference: a web address or nothing.
QUrl mediaWebURL(const std::optional<QString> &text, const QUrl &siteBaseURL)
{
    if (!text)
        return {};
    // Two things can leave the result empty here: text that mediaURL cannot turn into an address,
    // and an address that LinkOpener will not open.
    const std::optional<QUrl> url = mediaURL(*text, siteBaseURL);
    return url && LinkOpener::canOpen(*url) ? *url : QUrl();
}

// The first page of a feed with `limit` items. Built outside the coroutines: GCC 12 cannot keep
// the brace-initialised list of a co_await expression in the coroutine frame.
QueryItems firstPage(int limit)
{
    return {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QString::number(limit)}};
}

// For the activity feed, which is asked for by size alone with no page number. It is a function
// for the same reason as firstPage.
QueryItems limitOnly(int limit)
{
    return {{QStringLiteral("limit"), QString::number(limit)}};
}

} // namespace

// The section models are children of this object and live as long as it does, which is why the
// CONSTANT properties can hand out their pointers. The stores are not owned and may be null.
HomeViewModel::HomeViewModel(const Dependencies &dependencies, QObject *parent)
    : QObject(parent), m_client(dependencies.client), m_authStore(dependencies.authStore),
      m_watchHistory(dependencies.watchHistory), m_siteBaseURL(dependencies.siteBaseURL),
      m_continueWatching(new HomeSection<HomeContinueWatchingRow>(this)),
      m_recentEpisodes(new EpisodeListModel(dependencies.watchHistory, dependencies.contentMap,
                                            dependencies.siteBaseURL, this)),
      m_trending(new HomeSection<HomeTrendingRow>(this)), m_topics(new HomeSection<HomeTopicRow>(this)),
      m_activity(new HomeSection<HomeActivityRow>(this)), m_photos(new HomeSection<HomePhotoRow>(this))
{
    // The member is noted before the signal is connected, so the first userChanged is compared
    // with whoever was signed in at the start.
    if (m_authStore) {
        if (const auto &user = m_authStore->user())
            m_memberUid = user->uid;
        connect(m_authStore, &AuthStore::userChanged, this, &HomeViewModel::memberChanged);
    }
    if (m_watchHistory)
        connect(m_watchHistory, &WatchHistoryStore::entriesChanged, this,
                &HomeViewModel::refreshContinueWatching);
    // Fills the section from the local history at once, before any feed is asked for. Without a
    // store it sets an empty list.
    refreshContinueWatching();
}

HomeViewModel::~HomeViewModel() = default;

QString HomeViewModel::title() const
{
    return QStringLiteral("Velmora");
}

// The order of the tests is the priority: the concert guide wins if both site pages are on, and
// either hides loading and errors. Loading and Error need an empty episode list, so a reload, even
// a failed one, leaves a filled dashboard in place. Loading is tested before Error, so a failed
// first load shows its error only when all five feeds have finished.
HomeViewModel::Presentation HomeViewModel::presentation() const
{
    if (m_showConcertGuide)
        return ConcertGuide;
    if (m_showNewReleases)
        return NewReleases;
    if (m_isLoading && m_latestEpisodes.isEmpty())
        return Loading;
    if (m_errorMessage && m_latestEpisodes.isEmpty())
        return Error;
    return Dashboard;
}

void HomeViewModel::setShowConcertGuide(bool show)
{
    if (show == m_showConcertGuide)
        return;
    m_showConcertGuide = show;
    Q_EMIT presentationChanged();
}

void HomeViewModel::setShowNewReleases(bool show)
{
    if (show == m_showNewReleases)
        return;
    m_showNewReleases = show;
    Q_EMIT presentationChanged();
}

void HomeViewModel::setContentWidth(double width)
{
    if (width == m_contentWidth)
        return;
    // The count must be taken before the width is stored, since columns() reads m_contentWidth.
    // Going from 768 to 800 keeps 3 columns and signals nothing; 1008 gives 4 and refills the
    // recent grid from episodes already loaded.
    const int before = columns();
    m_contentWidth = width;
    if (columns() == before)
        return;
    Q_EMIT columnsChanged();
    refreshRecent();
}

int HomeViewModel::columns() const
{
    return columnsForWidth(m_contentWidth);
}

int HomeViewModel::columnsForWidth(double width)
{
    // At width 768, (768 − 48) / 240 is 3. At the initial width 0 the quotient is −0.2, which
    // truncates to 0, and the max raises it to 1.
    return std::max(1, int(std::trunc((width - 2 * kSidePadding) / kCardMinWidth)));
}

double HomeViewModel::progressBarWidth(double pictureWidth, double progress)
{
    // A progress of 0.25 on a picture 240 wide gives 60, and 1.5 gives 360. NaN fails the
    // comparison and gives 0.
    return progress > 0 ? pictureWidth * progress : 0;
}

QString HomeViewModel::heroTitle() const
{
    return showsHero() ? m_latestEpisodes.first().title : QString();
}

QString HomeViewModel::heroDescription() const
{
    return showsHero() ? m_latestEpisodes.first().description.value_or(QString()) : QString();
}

QUrl HomeViewModel::heroThumbnail() const
{
    if (!showsHero() || !m_latestEpisodes.first().thumbnailURL)
        return {};
    // The address goes back to text because mediaWebURL takes text; the hero thus passes the same
    // web-address check as the section thumbnails.
    return mediaWebURL(m_latestEpisodes.first().thumbnailURL->toString(), m_siteBaseURL);
}

QString HomeViewModel::heroViewsText() const
{
    const qint64 views = showsHero() ? m_latestEpisodes.first().viewCount.value_or(0) : 0;
    // Grouped by the default locale, unlike the fires text, which is plain digits. A missing count
    // reads as 0.
    return QLocale().toString(views) + QStringLiteral(" views");
}

QString HomeViewModel::heroFiresText() const
{
    const qint64 fires = showsHero() ? m_latestEpisodes.first().siteLikeCount.value_or(0) : 0;
    return QString::number(fires) + QStringLiteral(" fires");
}

QString HomeViewModel::heroAccessibleName() const
{
    return QStringLiteral("Latest episode: ") + heroTitle();
}

// The sign-in state is tested as well as the list, so the section hides on sign-out whatever the
// list holds. memberChanged signals sectionsChanged to have this read again.
bool HomeViewModel::showsFollowing() const
{
    return m_authStore && m_authStore->isSignedIn() && !m_activityFeed.isEmpty();
}

QString HomeViewModel::figure(qint64 total, qsizetype count)
{
    // A total of 342 gives "342"; a total of 0 with 6 items loaded gives "6+", meaning at least
    // that many.
    return total >= 1 ? QString::number(total) : QString::number(count) + QLatin1Char('+');
}

QString HomeViewModel::episodesFigure() const
{
    return figure(m_totalEpisodes, m_latestEpisodes.size());
}

QString HomeViewModel::photosFigure() const
{
    return figure(m_totalPhotos, m_latestPhotos.size());
}

QString HomeViewModel::topicsFigure() const
{
    return figure(m_totalTopics, m_recentTopics.size());
}

QString HomeViewModel::activitySymbol(const QString &type)
{
    if (type == u"topic")
        return QStringLiteral("text.bubble");
    if (type == u"comment")
        return QStringLiteral("bubble.right");
    if (type == u"photo")
        return QStringLiteral("photo");
    if (type == u"like")
        return QStringLiteral("flame");
    return QStringLiteral("circle");
}

void HomeViewModel::appear()
{
    // Raising the generation makes every earlier load stale: its requests may still finish, but
    // isCurrent then fails and their replies are dropped.
    m_tasks.start(runDashboard(++m_generation));
}

void HomeViewModel::retry()
{
    // Counted only: it keeps no model alive, as this one deletes itself when it retires.
    m_tasks.start(runDashboard(++m_generation));
}

// Repeated calls do nothing. The flag is set before deleteLater because deletion waits for the
// event loop, and a reply arriving in between must already fail isCurrent.
void HomeViewModel::retire()
{
    if (m_retired)
        return;
    m_retired = true;
    deleteLater();
}

// Runs one whole load. The flag m_isLoading is shared by overlapping runs, and only the run with
// the latest generation clears it.
QCoro::Task<void> HomeViewModel::runDashboard(quint64 generation)
{
    // Becomes null when the object is destroyed during a wait. It is a local of the coroutine, so
    // it can be read even when the members no longer can.
    const QPointer<HomeViewModel> self(this);
    if (!m_isLoading) {
        m_isLoading = true;
        Q_EMIT presentationChanged();
    }
    // Each feed starts at once and handles its own failure, so the five run side by side.
    auto episodes = loadLatestEpisodes(generation);
    auto trending = loadTrendingEpisodes(generation);
    auto topics = loadHomeTopics(generation);
    auto photos = loadHomePhotos(generation);
    auto activity = loadActivityFeed(generation);
    // The tasks are already running, so the order of these waits does not delay a feed; together
    // they last as long as the slowest one.
    co_await episodes;
    co_await trending;
    co_await topics;
    co_await photos;
    co_await activity;
    // The pointer is tested first because isCurrent reads members. A superseded run leaves
    // m_isLoading true, as the newer run is still loading.
    if (!self || !isCurrent(generation))
        co_return;
    m_isLoading = false;
    Q_EMIT presentationChanged();
}

QCoro::Task<void> HomeViewModel::loadLatestEpisodes(quint64 generation)
{
    const QPointer<HomeViewModel> self(this);
    // The old error goes as soon as a new attempt starts, so it does not stand beside the new
    // result.
    if (m_errorMessage) {
        m_errorMessage.reset();
        Q_EMIT presentationChanged();
    }
    if (!m_client)
        co_return;
    try {
        const auto response = co_await m_client->get<EpisodesHomeFullResponse>(QStringLiteral("videos.php"),
                                                                               firstPage(kLatestLimit));
        if (!self || !isCurrent(generation))
            co_return;
        // List and total are both stored before any signal goes out, because the getters bound to
        // those signals read them at once.
        m_latestEpisodes = response.videos;
        m_totalEpisodes = response.total.value_or(0);
        refreshRecent();
        // Besides the recent grid, which refreshRecent signals, the statistics figure and the
        // presentation depend on the episodes. The first reply can thus switch Loading to
        // Dashboard while other feeds are still running.
        Q_EMIT sectionsChanged();
        Q_EMIT presentationChanged();
    } catch (const CancelledError &) {
    } catch (...) {
        // A late failure is checked like a late reply, so an old load cannot put its error over a
        // newer one.
        if (!self || !isCurrent(generation))
            co_return;
        m_errorMessage = errorDescription(std::current_exception());
        Q_EMIT presentationChanged();
    }
}

QCoro::Task<void> HomeViewModel::loadTrendingEpisodes(quint64 generation)
{
    const QPointer<HomeViewModel> self(this);
    if (!m_client)
        co_return;
    try {
        const auto response = co_await m_client->get<TrendingResponse>(QStringLiteral("trending.php"));
        if (!self || !isCurrent(generation))
            co_return;
        m_trendingEpisodes = response.episodes;
        refreshTrending();
    } catch (...) {
        qCDebug(lcScreens) << "Home: the trending feed failed; its section stays as it was";
    }
}

QCoro::Task<void> HomeViewModel::loadHomeTopics(quint64 generation)
{
    const QPointer<HomeViewModel> self(this);
    if (!m_client)
        co_return;
    try {
        const auto response = co_await m_client->get<TopicsHomeResponse>(QStringLiteral("vazavar/topics.php"),
                                                                         firstPage(kTopicLimit));
        if (!self || !isCurrent(generation))
            co_return;
        m_recentTopics = response.topics;
        // Set before refreshTopics, whose sectionsChanged also makes the view read topicsFigure
        // again.
        m_totalTopics = response.total;
        refreshTopics();
    } catch (...) {
        qCDebug(lcScreens) << "Home: the topics feed failed; its section stays as it was";
    }
}

QCoro::Task<void> HomeViewModel::loadHomePhotos(quint64 generation)
{
    const QPointer<HomeViewModel> self(this);
    if (!m_client)
        co_return;
    try {
        const auto response =
            co_await m_client->get<PhotosHomeResponse>(QStringLiteral("photos.php"), firstPage(kPhotoLimit));
        if (!self || !isCurrent(generation))
            co_return;
        m_latestPhotos = response.photos;
        refreshPhotos();
    } catch (...) {
        qCDebug(lcScreens) << "Home: the photos feed failed; its section stays as it was";
    }
}

QCoro::Task<void> HomeViewModel::loadActivityFeed(quint64 generation)
{
    const QPointer<HomeViewModel> self(this);
    // With nobody signed in no request is made, and the stored activity is left alone; clearing it
    // is the job of memberChanged.
    if (!m_client || !m_authStore || !m_authStore->isSignedIn())
        co_return;
    try {
        const auto response = co_await m_client->get<ActivityFeedResponse>(QStringLiteral("feed.php"),
                                                                           limitOnly(kActivityLimit), true);
        if (!self || !isCurrent(generation))
            co_return;
        m_activityFeed = response.items;
        refreshActivity();
    } catch (...) {
        qCDebug(lcScreens) << "Home: the activity feed failed; its section stays as it was";
    }
}

// Fills the grid with two rows of episodes, leaving out the first because the hero shows it. With
// 3 columns it takes 6, at list positions 1 to 6; mid stops early if fewer are loaded. A new reply
// and a changed column count both lead here, as the number wanted depends on both.
void HomeViewModel::refreshRecent()
{
    const int wanted = 2 * columns();
    const QList<Video> recent =
        m_latestEpisodes.size() > 1 ? m_latestEpisodes.mid(1, wanted) : QList<Video>();
    m_recentEpisodes->setVideos(recent);
    Q_EMIT episodesChanged();
}

void HomeViewModel::refreshContinueWatching()
{
    QList<HomeContinueWatchingRow> rows;
    if (m_watchHistory) {
        const auto &entries = m_watchHistory->entries();
        // Takes the first ten entries in the store's own order; nothing is sorted here.
        for (qsizetype i = 0; i < entries.size() && i < kContinueWatchingLimit; ++i) {
            const WatchHistoryEntry &entry = entries.at(i);
            rows.append({.videoId = entry.videoId,
                         .title = entry.title,
                         .thumbnail = mediaWebURL(entry.thumbnailURL, m_siteBaseURL),
                         .progress = entry.progress,
                         .accessibleName = QStringLiteral("Continue watching: ") + entry.title});
        }
    }
    m_continueWatching->setRows(rows);
    Q_EMIT continueWatchingChanged();
}

void HomeViewModel::refreshTrending()
{
    QList<HomeTrendingRow> rows;
    for (const TrendingEpisode &episode : m_trendingEpisodes)
        rows.append({.episodeId = episode.id,
                     .title = episode.title,
                     .thumbnail = mediaWebURL(episode.thumbnail, m_siteBaseURL),
                     .firesText = QString::number(episode.fires)});
    m_trending->setRows(rows);
    Q_EMIT sectionsChanged();
}

void HomeViewModel::refreshTopics()
{
    QList<HomeTopicRow> rows;
    // The id of the final topic marks the row that gets no divider: ids 7, 8, 9 give true, true,
    // false. The 0 for an empty list is never compared, as the loop does not run.
    const qint64 lastId = m_recentTopics.isEmpty() ? 0 : m_recentTopics.last().id;
    for (const VazaVarTopic &topic : m_recentTopics) {
        const QString author = TopicListModel::authorName(topic);
        // One row per topic in the same order, with none skipped; selectTopic relies on this when
        // it uses a row number as an index into m_recentTopics.
        rows.append({.topicId = topic.id,
                     .title = topic.title,
                     .category = topic.category.value_or(QString()),
                     .authorName = author,
                     .commentCountText = QString::number(topic.commentCount),
                     .voteScore = topic.voteScore,
                     .voteScoreText = QString::number(topic.voteScore),
                     .hasDivider = topic.id != lastId,
                     .accessibleName = topic.title + QStringLiteral(", by ") + author});
    }
    m_topics->setRows(rows);
    Q_EMIT sectionsChanged();
}

void HomeViewModel::refreshActivity()
{
    // The limit is applied again here, so a reply longer than the one asked for still gives at
    // most five rows, and the divider is left off the last row shown.
    const QList<ActivityItem> shown = m_activityFeed.mid(0, kActivityLimit);
    QList<HomeActivityRow> rows;
    const qint64 lastId = shown.isEmpty() ? 0 : shown.last().id;
    for (const ActivityItem &item : shown)
        rows.append({.itemId = item.id,
                     .type = item.type,
                     .symbol = activitySymbol(item.type),
                     .summary = item.summary,
                     .actorName = item.actorName,
                     .timeAgo = item.timeAgo,
                     .hasDivider = item.id != lastId});
    m_activity->setRows(rows);
    Q_EMIT sectionsChanged();
}

void HomeViewModel::refreshPhotos()
{
    QList<HomePhotoRow> rows;
    for (const FanPhoto &photo : m_latestPhotos) {
        // A photo without a picture takes no room in the strip.
        const QUrl thumbnail = photoWebURL(photo.thumbUrl, m_siteBaseURL);
        if (!thumbnail.isEmpty())
            rows.append({.photoId = photo.id, .thumbnail = thumbnail});
    }
    m_photos->setRows(rows);
    Q_EMIT sectionsChanged();
}

// Compares ids rather than just reacting to the signal, so an update to the same member's record
// keeps the loaded activity.
void HomeViewModel::memberChanged()
{
    std::optional<QString> uid;
    if (m_authStore && m_authStore->user())
        uid = m_authStore->user()->uid;
    // The activity of one member is never shown to the next.
    if (uid != m_memberUid && !m_activityFeed.isEmpty()) {
        // The list is emptied first because refreshActivity builds its rows from it.
        m_activityFeed.clear();
        refreshActivity();
    }
    m_memberUid = uid;
    // Sent even when the id is unchanged, since showsFollowing also depends on the sign-in state.
    Q_EMIT sectionsChanged();
}

void HomeViewModel::selectHero()
{
    if (showsHero())
        Q_EMIT videoSelected(m_latestEpisodes.first());
}

Video HomeViewModel::episodeForHistoryEntry(const QString &videoId) const
{
    // A loaded episode is preferred because it is the full record; one built from history has only
    // an id and, where the entry has them, a title and thumbnail.
    for (const Video &video : m_latestEpisodes)
        if (video.id == videoId)
            return video;
    Video video;
    video.id = videoId;
    if (m_watchHistory) {
        const auto entry = m_watchHistory->entriesById().constFind(videoId);
        if (entry != m_watchHistory->entriesById().cend()) {
            video.title = entry->title;
            if (entry->thumbnailURL && !entry->thumbnailURL->isEmpty()) {
                // Strict parsing makes malformed text an invalid address, and the thumbnail then
                // stays unset.
                const QUrl url(*entry->thumbnailURL, QUrl::StrictMode);
                if (url.isValid())
                    video.thumbnailURL = url;
            }
        }
    }
    return video;
}

void HomeViewModel::selectContinueWatching(int row)
{
    const auto &rows = m_continueWatching->rows();
    // The row number comes from the view, so it is checked against the rows held now; one out of
    // range is ignored.
    if (row >= 0 && row < rows.size())
        Q_EMIT videoSelected(episodeForHistoryEntry(rows.at(row).videoId));
}

void HomeViewModel::selectRecentEpisode(int row)
{
    // Indexes the grid's own list, not m_latestEpisodes, where the same episode sits one place
    // later because of the hero.
    const QList<Video> &videos = m_recentEpisodes->videos();
    if (row >= 0 && row < videos.size())
        Q_EMIT videoSelected(videos.at(row));
}

void HomeViewModel::selectTopic(int row)
{
    if (row >= 0 && row < m_recentTopics.size())
        Q_EMIT topicSelected(m_recentTopics.at(row).id);
}

void HomeViewModel::viewAll(int tab)
{
    // Any other tab value is ignored without a signal.
    if (tab == SidebarTab::episodes || tab == SidebarTab::vazavar || tab == SidebarTab::photos)
        Q_EMIT tabSwitchRequested(tab);
}

void HomeViewModel::clearHistory()
{
    // No rows are touched here; the section is rebuilt when the store signals entriesChanged.
    if (m_watchHistory)
        m_watchHistory->clear();
}

QString HomeViewModel::recentEpisodeLink(int row) const
{
    const QList<Video> &videos = m_recentEpisodes->videos();
    // An empty link stands for a row out of range, and copyRecentEpisodeLink then leaves the
    // clipboard as it was.
    if (row < 0 || row >= videos.size())
        return {};
    return m_siteBaseURL.toString() + QStringLiteral("/p/") + videos.at(row).id;
}

void HomeViewModel::copyRecentEpisodeLink(int row) const
{
    const QString link = recentEpisodeLink(row);
    if (!link.isEmpty())
        Clipboard::copyText(link);
}
