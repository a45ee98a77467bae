/*
 * Drives the page of one episode: it gathers the page's data from several site endpoints, holds it
 * as state and reports changes by signal. appear() records the watch and starts loadAll(), which
 * runs six independent loads side by side. Member actions check their conditions first, then hand
 * a coroutine to m_tasks. Likes change the shown state before the request and settle it from the
 * reply or take it back. Coroutines that write to the model after a wait hold a QPointer to it and
 * check that first, since the page may have gone meanwhile. Comments have one more guard, a
 * generation number that lets only the newest load fill the list.
 */
#include "PlayerViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "Clipboard.h"
#include "Clock.h"
#include "DiscussionSearchResponse.h"
#include "ExternalCommentLikeRequest.h"
#include "ExternalCommentLikeResponse.h"
#include "ExternalCommentsResponse.h"
#include "FirestoreManager.h"
#include "GenericOKResponse.h"
#include "Graphemes.h"
#include "LikeResponse.h"
#include "LikedIdsResponse.h"
#include "LinkOpener.h"
#include "LiveNow.h"
#include "ReactionKind.h"
#include "ReactionRequest.h"
#include "RefusedError.h"
#include "RelatedResponse.h"
#include "ScreensLogging.h"
#include "VideoCommentRequest.h"
#include "VideoCommentsResponse.h"
#include "VideoDetailResponse.h"
#include "VideoLikeRequest.h"
#include "WatchHistoryStore.h"

#include <QLocale>

using namespace std::chrono_literals;

namespace {

// Counted from each click on its own; see copyLink() for what two quick clicks do.
constexpr auto kCopiedMarkDuration = 2s;
// The site's comments come in one page; there is no paging.
const QString kSiteCommentLimit = QStringLiteral("50");

} // namespace

// Members are initialised in the order the header declares them, not the order written here. The
// lists need m_siteBaseURL and m_client, and the fallback LiveNow needs m_clock, so those must
// stay declared above their users. The composer's two callbacks capture this; the composer is a
// child of the model.
PlayerViewModel::PlayerViewModel(const Dependencies &dependencies, Video video, QList<Video> episodes,
                                 QObject *parent)
    : QObject(parent), m_client(dependencies.client), m_clock(dependencies.clock),
      m_liveNow(dependencies.liveNow ? dependencies.liveNow
                                     : new LiveNow(m_clock ? m_clock : SystemClock::instance(), this)),
      m_authStore(dependencies.authStore), m_watchHistory(dependencies.watchHistory),
      m_firestore(dependencies.firestore), m_siteBaseURL(dependencies.siteBaseURL),
      m_videoEmbedBaseURL(dependencies.videoEmbedBaseURL), m_video(std::move(video)),
      m_episodes(std::move(episodes)),
      m_relatedVideos(new EpisodeListModel(nullptr, nullptr, m_siteBaseURL, this)),
      m_comments(new EpisodeCommentListModel(m_client, m_siteBaseURL, this)),
      m_composer(new Composer({.send = [this](QString body) { return deliverComment(std::move(body)); },
                               .afterSent = [this] { return loadComments(); }},
                              this))
{
    // Set once by hand, because the signal connected next reports only later changes.
    m_comments->setNow(m_liveNow->now());
    connect(m_liveNow, &LiveNow::nowChanged, this, [this] { m_comments->setNow(m_liveNow->now()); });
    m_comments->setMemberUid(currentUserUID());
    if (m_authStore) {
        connect(m_authStore, &AuthStore::userChanged, this, &PlayerViewModel::signedInChanged);
        connect(m_authStore, &AuthStore::userChanged, this,
                [this] { m_comments->setMemberUid(currentUserUID()); });
    }
    // Favourites and watchlist share one signal, so a change in either store set makes both
    // properties be read again.
    if (m_firestore) {
        connect(m_firestore, &FirestoreManager::favoriteIdsChanged, this, &PlayerViewModel::savedChanged);
        connect(m_firestore, &FirestoreManager::watchlistIdsChanged, this, &PlayerViewModel::savedChanged);
    }
}

PlayerViewModel::~PlayerViewModel() = default;

bool PlayerViewModel::hasLongDescription() const
{
    // The prefix is measured in user-perceived characters but its length is in QString units, so
    // it can be compared with size(). A text of exactly 150 such characters is its own prefix and
    // counts as short; one more makes it long.
    const QString text = description();
    return Graphemes::prefixLength(text, kShortDescriptionLength) < text.size();
}

QString PlayerViewModel::viewCountText() const
{
    // The default locale groups the digits, so 1234 reads "1,234 views" in US English. An episode
    // without a count shows 0.
    return QLocale().toString(m_video.viewCount.value_or(0)) + QStringLiteral(" views");
}

QString PlayerViewModel::shareLink() const
{
    // The base URL must come without a trailing "/", or the link would hold "//p/".
    return m_siteBaseURL.toString() + QStringLiteral("/p/") + m_video.id;
}

bool PlayerViewModel::canShare() const
{
    return LinkOpener::canOpenLink(shareLink());
}

bool PlayerViewModel::isSignedIn() const
{
    // m_authStore is a QPointer, so a store that has been destroyed reads as signed out.
    return m_authStore && m_authStore->isSignedIn();
}

bool PlayerViewModel::isFavorite() const
{
    return m_firestore && m_firestore->isFavorite(m_video.id);
}

bool PlayerViewModel::isOnWatchlist() const
{
    return m_firestore && m_firestore->isOnWatchlist(m_video.id);
}

void PlayerViewModel::setEpisodes(const QList<Video> &episodes)
{
    // The neighbours are looked up afresh on each read, so replacing the list and signalling is
    // enough; no index has to be kept in step.
    m_episodes = episodes;
    Q_EMIT episodesChanged();
}

std::optional<qsizetype> PlayerViewModel::currentPosition() const
{
    // Found by id, and the first match wins if the list holds the episode twice. There is no
    // position when the list lacks it, and then the page offers neither a previous nor a next
    // episode.
    for (qsizetype i = 0; i < m_episodes.size(); ++i)
        if (m_episodes.at(i).id == m_video.id)
            return i;
    return std::nullopt;
}

std::optional<Video> PlayerViewModel::previousEpisode() const
{
    const auto position = currentPosition();
    if (!position || *position == 0)
        return std::nullopt;
    return m_episodes.at(*position - 1);
}

std::optional<Video> PlayerViewModel::nextEpisode() const
{
    const auto position = currentPosition();
    // In a list of 3, position 1 leads to index 2, while position 2 gives 2 + 1 >= 3 and so has no
    // next episode.
    if (!position || *position + 1 >= m_episodes.size())
        return std::nullopt;
    return m_episodes.at(*position + 1);
}

QList<BandPill> PlayerViewModel::bandList() const
{
    // Copies the bands into the gadget type, whose properties QML can read.
    QList<BandPill> list;
    for (const BandRef &band : m_bands)
        list.append({.slug = band.slug, .name = band.name});
    return list;
}

void PlayerViewModel::appear()
{
    // The watch is recorded before any load starts and does not depend on their outcome or on a
    // signed-in member.
    if (m_watchHistory)
        m_watchHistory->record(m_video, 0);
    m_tasks.start(loadAll());
}

// The signals below may end the page (and this model) before they return.
void PlayerViewModel::goBack()
{
    Q_EMIT backRequested();
}

void PlayerViewModel::showPreviousEpisode()
{
    // The neighbour is a copy held here, so the signal's argument stays valid even if a receiver
    // replaces the episode list.
    if (const auto episode = previousEpisode())
        Q_EMIT videoSelected(*episode);
}

void PlayerViewModel::showNextEpisode()
{
    if (const auto episode = nextEpisode())
        Q_EMIT videoSelected(*episode);
}

void PlayerViewModel::selectRelated(int row)
{
    const QList<Video> &videos = m_relatedVideos->videos();
    // The row comes from the view, so it is checked against the list as it is now.
    if (row >= 0 && row < videos.size())
        Q_EMIT videoSelected(videos.at(row));
}

void PlayerViewModel::openDiscussion()
{
    if (m_discussionTopic)
        Q_EMIT topicSelected(m_discussionTopic->topicId);
}

void PlayerViewModel::selectBand(const QString &slug)
{
    Q_EMIT bandSelected(slug);
}

void PlayerViewModel::toggleDescription()
{
    m_showFullDescription = !m_showFullDescription;
    Q_EMIT showFullDescriptionChanged();
}

void PlayerViewModel::copyLink()
{
    // The mark shows at once, and each click starts its own wait. With clicks at 0 s and 1.5 s the
    // mark goes at 2 s, half a second after the second click; the later wait then finds it already
    // cleared and signals nothing.
    Clipboard::copyText(shareLink());
    setCopiedLink(true);
    m_tasks.start(clearCopiedLinkLater());
}

// Not kept by the page: every click waits on its own, and the first wait to end clears the mark.
QCoro::Task<void> PlayerViewModel::clearCopiedLinkLater()
{
    // The wait can outlast the page, so after it the model is reached only through this pointer.
    const QPointer<PlayerViewModel> self(this);
    Clock *clock = m_clock;
    try {
        auto wait = clock->sleep(kCopiedMarkDuration);
        co_await wait;
    } catch (...) {
        // An interrupted wait clears the mark all the same.
        qCDebug(lcScreens, "Episode page: the copied mark's wait ended early: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    if (self)
        self->setCopiedLink(false);
}

void PlayerViewModel::setCopiedLink(bool copied)
{
    // Signals only a real change, so overlapping clicks and waits do not make the view refresh for
    // nothing.
    if (copied == m_copiedLink)
        return;
    m_copiedLink = copied;
    Q_EMIT copiedLinkChanged();
}

void PlayerViewModel::toggleFavoriteAction()
{
    // Both toggles differ only in the store method they call, so that method is passed as a member
    // pointer.
    toggleSaved(&FirestoreManager::toggleFavorite);
}

void PlayerViewModel::toggleWatchlistAction()
{
    toggleSaved(&FirestoreManager::toggleWatchlist);
}

// The store changes its set before it writes, so the icon follows at once; its write runs on
// in the store, whose outcome the page does not look at.
void PlayerViewModel::toggleSaved(SavedToggle toggle)
{
    // The store files entries under the member's uid, so without a store or a signed-in user the
    // click does nothing.
    if (!m_firestore || !m_authStore || !m_authStore->user())
        return;
    const std::optional<QString> thumbnail =
        m_video.thumbnailURL ? std::optional<QString>(m_video.thumbnailURL->toString(QUrl::FullyEncoded))
                             : std::nullopt;
    // The store's method takes its strings by value, so its coroutine owns them and can go on
    // after this model is gone.
    m_tasks.start((m_firestore->*toggle)(m_authStore->user()->uid, m_video.id, m_video.title, thumbnail));
}

void PlayerViewModel::likeAction()
{
    // A QCoro task runs at once up to its first real wait, so toggleLike() has set m_isLiking
    // before this call returns and a quick second click is turned away here.
    if (m_isLiking || !isSignedIn())
        return;
    m_tasks.start(toggleLike());
}

QCoro::Task<void> PlayerViewModel::toggleLike()
{
    const QPointer<PlayerViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    const QString videoId = m_video.id;
    // The state before the click is kept for the way back. From 10 and not liked, the page shows
    // 11 at once; a failure later takes 1 off again.
    const bool wasLiked = m_isLiked;
    m_isLiking = true;
    m_isLiked = !wasLiked;
    m_likeCount += m_isLiked ? 1 : -1;
    Q_EMIT likeChanged();

    std::optional<LikeResponse> reply;
    try {
        // Thrown inside the try so that a missing client takes the same way back as a failed
        // request.
        if (!client)
            throw CancelledError();
        // A named task: g++ 12 destroys the temporaries of a co_await expression twice.
        auto request =
            client->post<LikeResponse>(QStringLiteral("like-video.php"), VideoLikeRequest{videoId}, true);
        reply = co_await request;
    } catch (...) {
        // No reply: the like is taken back below.
        qCDebug(lcScreens, "Episode page: the like was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    // Nothing of the model may be touched before this check, the busy flag included.
    if (!self)
        co_return;
    if (reply && reply->ok) {
        // The site's count replaces the guess, so it may move by more than one if others liked the
        // episode meanwhile.
        m_isLiked = reply->liked;
        m_likeCount = reply->siteLikeCount;
    } else {
        // The reverse step, on the count as it is now.
        m_isLiked = wasLiked;
        // A step rather than a saved number, so a count set by something else during the request
        // is kept: if it became 20 while a new like was pending, failure leaves 19.
        m_likeCount += wasLiked ? 1 : -1;
    }
    // Cleared before the signal, so one signal carries the state, the count and the freed button
    // together.
    m_isLiking = false;
    Q_EMIT likeChanged();
}

QCoro::Task<void> PlayerViewModel::loadAll()
{
    // The count starts from the episode record; loadMyLikes() later adds only whether the member
    // is among the likers.
    m_likeCount = m_video.siteLikeCount.value_or(0);
    Q_EMIT likeChanged();
    // Started together; each keeps its own failures.
    auto likes = loadMyLikes();
    // Each task begins when it is created, so the requests are under way before the first
    // co_await, and the group takes as long as its slowest load rather than the sum. The awaits
    // touch only local tasks, so the model may go while they are pending.
    auto comments = loadComments();
    auto related = loadRelated();
    auto discussion = loadDiscussion();
    auto commentLikes = loadMyExternalCommentLikes();
    auto bands = loadBands();
    co_await likes;
    co_await comments;
    co_await related;
    co_await discussion;
    co_await commentLikes;
    co_await bands;
}

QCoro::Task<void> PlayerViewModel::loadMyLikes()
{
    // The answer belongs to a member, so a signed-out visitor sends no request and the heart stays
    // as it is.
    if (!isSignedIn() || !m_client)
        co_return;
    const QPointer<PlayerViewModel> self(this);
    try {
        auto request =
            m_client->get<MyVideoLikesResponse>(QStringLiteral("get-my-video-likes.php"), {}, true);
        const MyVideoLikesResponse reply = co_await request;
        if (!self)
            co_return;
        // The reply lists the member's liked episodes, and only this one's id is looked for, with
        // exact case.
        m_isLiked = reply.likedIds.contains(m_video.id, Qt::CaseSensitive);
        Q_EMIT likeChanged();
    } catch (...) {
        // The heart then shows the episode as not liked.
        qCDebug(lcScreens, "Episode page: the member's likes not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> PlayerViewModel::loadRelated()
{
    if (!m_client)
        co_return;
    const QPointer<PlayerViewModel> self(this);
    try {
        auto request = m_client->get<RelatedResponse>(QStringLiteral("related.php"),
                                                      {{QStringLiteral("videoId"), m_video.id}});
        const RelatedResponse reply = co_await request;
        if (!self)
            co_return;
        m_relatedVideos->setVideos(reply.videos);
        // The list object itself never changes, so this signal is what makes hasRelatedVideos be
        // read again.
        Q_EMIT relatedVideosChanged();
    } catch (...) {
        // The page shows no related episodes then.
        qCDebug(lcScreens, "Episode page: related episodes not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> PlayerViewModel::loadDiscussion()
{
    if (!m_client)
        co_return;
    const QPointer<PlayerViewModel> self(this);
    try {
        // Only one topic is shown, so one page of one entry is asked for.
        auto request = m_client->get<DiscussionSearchResponse>(
            QStringLiteral("vazavar/topics.php"), {{QStringLiteral("video_id"), m_video.id},
                                                   {QStringLiteral("page"), QStringLiteral("1")},
                                                   {QStringLiteral("limit"), QStringLiteral("1")}});
        const DiscussionSearchResponse reply = co_await request;
        if (!self)
            co_return;
        // An empty reply clears the topic rather than leaving an old one.
        m_discussionTopic =
            reply.topics.isEmpty()
                ? std::nullopt
                : std::optional<DiscussionPreview>(DiscussionPreview::from(reply.topics.first()));
        Q_EMIT discussionTopicChanged();
    } catch (...) {
        // The page shows no discussion then.
        qCDebug(lcScreens, "Episode page: the discussion not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> PlayerViewModel::loadBands()
{
    // Bands that came with the episode save the request. An empty list is treated like a missing
    // one and the site is asked.
    if (m_video.bands && !m_video.bands->isEmpty()) {
        m_bands = *m_video.bands;
        Q_EMIT bandsChanged();
        co_return;
    }
    if (!m_client)
        co_return;
    const QPointer<PlayerViewModel> self(this);
    try {
        auto request = m_client->get<VideoDetailResponse>(QStringLiteral("videos.php"),
                                                          {{QStringLiteral("id"), m_video.id}});
        const VideoDetailResponse reply = co_await request;
        if (!self)
            co_return;
        m_bands = reply.video.bands.value_or(QList<BandRef>());
        Q_EMIT bandsChanged();
    } catch (...) {
        // The page shows no bands then.
        qCDebug(lcScreens, "Episode page: the bands not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

std::optional<QString> PlayerViewModel::currentUserUID() const
{
    if (!m_authStore || !m_authStore->user())
        return std::nullopt;
    return m_authStore->user()->uid;
}

QDateTime PlayerViewModel::now() const
{
    return m_liveNow->now();
}

ExternalCommentReplyThreadModel *PlayerViewModel::replyThreadAt(int row)
{
    return m_comments->replyThreadAt(row);
}

void PlayerViewModel::showLike(const QString &commentId)
{
    // The count is handed over only if a toggle on this page has set one. No entry is not the same
    // as 0, so a plain value() would wrongly report zero likes.
    m_comments->setLike(commentId, {.isLiked = m_likedExternalCommentIds.contains(commentId),
                                    .isLiking = m_likingExternalIds.contains(commentId),
                                    .count = m_externalCommentCounts.contains(commentId)
                                                 ? std::optional(m_externalCommentCounts.value(commentId))
                                                 : std::nullopt});
}

void PlayerViewModel::sendComment()
{
    if (m_composer->canSend() && isSignedIn())
        m_tasks.start(postComment());
}

void PlayerViewModel::copyCommentText(int row)
{
    if (row >= 0 && row < m_comments->total())
        Clipboard::copyText(m_comments->bodyAt(row));
}

void PlayerViewModel::reactToComment(int row, const QString &reaction)
{
    // The id is copied out of the comment before the request starts, so the list may be reloaded
    // while the reaction is on its way.
    const VideoComment *comment = m_comments->siteCommentAt(row);
    if (!isSignedIn() || !comment)
        return;
    const auto &kinds = ReactionKind::all();
    // Only keys from the known kinds go out; any other string from the view is dropped.
    if (std::none_of(kinds.begin(), kinds.end(), [&](const ReactionKind &k) { return k.key == reaction; }))
        return;
    m_tasks.start(sendSiteCommentReaction(comment->id, reaction));
}

void PlayerViewModel::likeCommentAt(int row)
{
    // The kind does double duty: it bars the site's own comments, which have no like here, and is
    // sent on as the source of a mirrored one.
    const QString kind = m_comments->kindAt(row);
    if (kind.isEmpty() || kind == u"site" || !isSignedIn())
        return;
    const QString id = m_comments->commentIdAt(row);
    if (isLikingExternalComment(id))
        return;
    // The displayed count is passed, not the record's. With a record of 5 and a like made here the
    // row shows 6, so the next press gives 5; starting from the record it would give 4.
    m_tasks.start(pressExternalLike(id, kind, displayedLikeCount(id, m_comments->recordLikeCountAt(row))));
}

// The like button's own busy state: a second press waits for the first toggle to end.
QCoro::Task<void> PlayerViewModel::pressExternalLike(QString commentId, QString source, qint64 currentCount)
{
    const QPointer<PlayerViewModel> self(this);
    // Marked busy before the first wait, so likeCommentAt() sees it on the next press. The ids are
    // held by value because the coroutine outlives the caller's strings.
    setLiking(commentId, true);
    auto toggle = toggleExternalCommentLike(commentId, source, currentCount);
    co_await toggle;
    if (self)
        self->setLiking(commentId, false);
}

void PlayerViewModel::setLiking(const QString &commentId, bool liking)
{
    // Busy ids are kept per comment, so likes on different comments can run at the same time.
    if (liking)
        m_likingExternalIds.insert(commentId);
    else
        m_likingExternalIds.remove(commentId);
    showLike(commentId);
}

QCoro::Task<void> PlayerViewModel::loadComments()
{
    const QPointer<PlayerViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    // Each load takes the next number. If the first load (1) is still waiting when a posted
    // comment starts a reload (2), the first finds 1 != 2 when it ends and leaves the list alone.
    const quint64 generation = ++m_commentsGeneration;
    std::optional<VideoCommentsResponse> site;
    std::optional<ExternalCommentsResponse> mirrored;
    // Without a client both replies stay empty, and the code below still runs, so the page leaves
    // its loading state.
    if (client) {
        // Both requests leave before either reply is awaited.
        auto siteRequest = client->get<std::optional<VideoCommentsResponse>>(
            QStringLiteral("get-site-comments.php"),
            {{QStringLiteral("v"), m_video.id}, {QStringLiteral("limit"), kSiteCommentLimit}});
        auto mirroredRequest = client->get<std::optional<ExternalCommentsResponse>>(
            QStringLiteral("episode-comments.php"), {{QStringLiteral("v"), m_video.id}});
        try {
            site = co_await siteRequest;
        } catch (...) {
            // Counts as no reply: no site comments.
            qCDebug(lcScreens, "Episode page: site comments not loaded: %s",
                    qPrintable(errorDescription(std::current_exception())));
        }
        // Awaited in a try of its own, so failed site comments do not cost the page the mirrored
        // ones.
        try {
            mirrored = co_await mirroredRequest;
        } catch (...) {
            // Counts as no reply: no mirrored comments.
            qCDebug(lcScreens, "Episode page: mirrored comments not loaded: %s",
                    qPrintable(errorDescription(std::current_exception())));
        }
    }
    // The pointer is tested first, since the generation can be read only while the model exists.
    if (!self || generation != self->m_commentsGeneration)
        co_return;
    // Each source falls back to an empty list separately; a mirrored reply may carry one platform
    // and not the other.
    m_comments->setComments(
        site ? site->comments : QList<VideoComment>(),
        mirrored && mirrored->youtube ? mirrored->youtube->comments : QList<YouTubeComment>(),
        mirrored && mirrored->facebook ? mirrored->facebook->comments : QList<FacebookComment>());
    // Starts as true and is never set back, so a reload after posting keeps the old comments in
    // view instead of a loading state.
    m_isLoadingComments = false;
    Q_EMIT commentsChanged();
}

QCoro::Task<void> PlayerViewModel::postComment()
{
    // send() comes back through the callbacks set in the constructor: deliverComment() posts the
    // text, and loadComments() follows once it is sent.
    if (m_client)
        co_await m_composer->send();
}

// The new comment shows where the site puts it, once the reload that follows brings it.
QCoro::Task<Composer::Outcome> PlayerViewModel::deliverComment(QString body)
{
    const QPointer<APIClient> client = m_client;
    // Failures leave this coroutine as exceptions, which is how the composer learns that the text
    // was not delivered. Returning Sent here would count as success.
    if (!client)
        throw CancelledError();
    auto request = client->post<GenericOKResponse>(QStringLiteral("post-comment.php"),
                                                   VideoCommentRequest{m_video.id, body}, true);
    const GenericOKResponse reply = co_await request;
    // A request can succeed and still be refused by the site, so the reply itself is checked too.
    if (reply.failed())
        throw RefusedError(reply.error, QStringLiteral("Could not post comment"));
    co_return Composer::Outcome::Sent;
}

QCoro::Task<void> PlayerViewModel::sendSiteCommentReaction(qint64 commentId, QString reaction)
{
    // No pointer to the model is needed, because nothing of it is used after the wait.
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    try {
        auto request = client->post<GenericOKResponse>(
            QStringLiteral("video-comment-react.php"),
            ReactionRequest{QStringLiteral("video_comment"), commentId, reaction}, true);
        co_await request;
    } catch (...) {
        // Nothing on the page shows a reaction, so nothing is taken back.
        qCDebug(lcScreens, "Episode page: a comment reaction was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> PlayerViewModel::toggleExternalCommentLike(QString commentId, QString source,
                                                             qint64 currentCount)
{
    const QPointer<PlayerViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    // Read before the set changes, as it decides both the direction now and the state to return
    // to. A comment not liked at 5 shows 6 at once.
    const bool wasLiked = m_likedExternalCommentIds.contains(commentId);
    if (wasLiked)
        m_likedExternalCommentIds.remove(commentId);
    else
        m_likedExternalCommentIds.insert(commentId);
    m_externalCommentCounts.insert(commentId, currentCount + (wasLiked ? -1 : 1));
    showLike(commentId);

    std::optional<ExternalCommentLikeResponse> reply;
    try {
        if (!client)
            throw CancelledError();
        auto request = client->post<ExternalCommentLikeResponse>(
            QStringLiteral("like-external-comment.php"), ExternalCommentLikeRequest{commentId, source}, true);
        reply = co_await request;
    } catch (...) {
        // No reply: the like is taken back below.
        qCDebug(lcScreens, "Episode page: a mirrored comment's like was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    if (!self)
        co_return;
    // Success and failure share one path: with an "ok" reply the site's state and count apply,
    // otherwise the old ones. In the example, a reply with 8 shows 8 and a failure shows 5 again.
    const bool liked = reply && reply->ok ? reply->liked : wasLiked;
    if (liked)
        m_likedExternalCommentIds.insert(commentId);
    else
        m_likedExternalCommentIds.remove(commentId);
    // The entry stays even after a failure, so from here on this page shows this count instead of
    // the record's.
    m_externalCommentCounts.insert(commentId, reply && reply->ok ? reply->likeCount : currentCount);
    showLike(commentId);
}

QCoro::Task<void> PlayerViewModel::loadMyExternalCommentLikes()
{
    if (!isSignedIn() || !m_client)
        co_return;
    const QPointer<PlayerViewModel> self(this);
    try {
        auto request = m_client->get<MyExternalCommentLikesResponse>(
            QStringLiteral("get-my-external-comment-likes.php"), {{QStringLiteral("v"), m_video.id}}, true);
        const MyExternalCommentLikesResponse reply = co_await request;
        if (!self)
            co_return;
        // The old set is kept so that rows losing their like are redrawn too. With {a, b} before
        // and {b, c} in the reply, a, b and c are all refreshed and a turns to not liked.
        const QSet<QString> before = m_likedExternalCommentIds;
        m_likedExternalCommentIds = QSet<QString>(reply.likedIds.begin(), reply.likedIds.end());
        for (const QString &id : before + m_likedExternalCommentIds)
            showLike(id);
    } catch (...) {
        // The set stays as it was: every mirrored comment shows as not liked on a fresh page.
        qCDebug(lcScreens, "Episode page: the member's comment likes not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}
