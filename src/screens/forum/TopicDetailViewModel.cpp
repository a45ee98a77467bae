/*
 * Backs the page of one forum topic: it loads the topic and the member's vote, reactions,
 * subscription and saved state, turns them into texts, picture URLs and cards, and sends the
 * page's actions. appear() starts the loads side by side under one cancel token, while retry()
 * uses the comment section's token, so a retry and a further comment page replace one another.
 * retire() cancels both tokens, but actions already sent run on. Texts and cards are built from
 * m_topic on demand and stay blank until it is loaded. Subscribing and saving show at once and are
 * put back on failure; a reaction waits for its reply.
 */
#include "TopicDetailViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "Clipboard.h"
#include "CreateTopicViewModel.h"
#include "ForumCategory.h"
#include "GenericOKResponse.h"
#include "LinkOpener.h"
#include "MediaURL.h"
#include "MyVotesResponse.h"
#include "ReactionRequest.h"
#include "RelativeTime.h"
#include "ReportRequest.h"
#include "SaveTopicBookmarkRequest.h"
#include "SaveTopicBookmarkResponse.h"
#include "ScreensLogging.h"
#include "SubscribeRequest.h"
#include "SubscribeResponse.h"
#include "TopicDetailResponse.h"

#include <QQmlEngine>

namespace {

const QString kTopicPath = QStringLiteral("vazavar/topic.php");
// This path and the next serve two requests: a GET reads the member's state and a POST toggles it.
const QString kSubscribePath = QStringLiteral("vazavar/subscribe.php");
const QString kSavePath = QStringLiteral("vazavar/save-topic.php");

QString authorNameOf(const std::optional<QString> &displayName, const std::optional<QString> &handle)
{
    return TopicCommentListModel::authorName(displayName, handle);
}

// The state a toggle's reply reports; none when it failed ("ok" false included).
bool stateOf(const SubscribeResponse &reply)
{
    return reply.subscribed;
}
// The overloads give postToggle one name for two replies whose fields are named differently.
bool stateOf(const SaveTopicBookmarkResponse &reply)
{
    return reply.saved;
}

// A free function that owns its arguments, so the request can finish after the view model has
// gone. A missing client, an exception and a refused reply all give none, which sendToggle takes
// as the sign to restore the old value.
template <typename Response, typename Request>
QCoro::Task<std::optional<bool>> postToggle(QPointer<APIClient> client, QString path, Request body)
{
    try {
        if (!client)
            throw CancelledError();
        auto request = client->post<Response>(std::move(path), std::move(body), true);
        const Response reply = co_await request;
        if (!reply.failed())
            co_return stateOf(reply);
    } catch (...) {
        qCDebug(lcScreens, "Topic: a toggle was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    co_return std::nullopt;
}

} // namespace

TopicDetailViewModel::TopicDetailViewModel(const Dependencies &dependencies, qint64 topicId, Host host,
                                           QObject *parent)
    : QObject(parent), m_client(dependencies.client), m_clock(dependencies.clock),
      m_authStore(dependencies.authStore), m_siteBaseURL(dependencies.siteBaseURL), m_topicId(topicId),
      m_host(host), m_comments(new TopicComments({m_client, m_clock, m_siteBaseURL}, m_topicId, this)),
      m_vote(new TopicVote(m_client, m_topicId, this))
{
    if (m_authStore)
        connect(m_authStore, &AuthStore::userChanged, this, &TopicDetailViewModel::onUserChanged);
    // The signal reports later changes only, so the present user is passed on by hand. This has to
    // follow the creation of m_comments and m_vote, which it writes to.
    onUserChanged();
}

TopicDetailViewModel::~TopicDetailViewModel()
{
    // Coroutines still waiting hold copies of the tokens and see the cancellation. m_comments is a
    // child object and still exists here, since children are deleted after this body.
    retire();
}

void TopicDetailViewModel::onUserChanged()
{
    // Tests for the user itself, not isSignedIn(), because the next line reads its uid.
    const bool signedIn = m_authStore && m_authStore->user();
    m_comments->setMember(signedIn ? std::optional<QString>(m_authStore->user()->uid) : std::nullopt);
    Q_EMIT memberChanged();
    m_vote->setSignedIn(signedIn);
    Q_EMIT reactionsChanged();
}

QString TopicDetailViewModel::shareLink() const
{
    // The base ends without a slash, so topic 42 gives a link ending in "/vazavar/42".
    return m_siteBaseURL.toString() + QStringLiteral("/vazavar/") + QString::number(m_topicId);
}

bool TopicDetailViewModel::canShare() const
{
    return LinkOpener::canOpenLink(shareLink());
}

TopicDetailViewModel::DisplayState TopicDetailViewModel::displayState() const
{
    // The order matters: a topic once loaded stays on screen during a reload and after a failed
    // one, so Loading and Failed show only while there is no topic. Empty is the state before the
    // first load, and after one that was cancelled before any topic came.
    if (m_topic)
        return Page;
    if (m_isLoadingTopic)
        return Loading;
    if (m_errorMessage)
        return Failed;
    return Empty;
}

bool TopicDetailViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

bool TopicDetailViewModel::isOwnTopic() const
{
    // A missing user or a topic not yet loaded counts as not the member's own.
    return isSignedIn() && m_authStore->user() && m_topic && m_authStore->user()->uid == m_topic->uid;
}

QString TopicDetailViewModel::title() const
{
    return m_topic ? m_topic->title : QString();
}

QString TopicDetailViewModel::category() const
{
    return m_topic ? m_topic->category.value_or(QString()) : QString();
}

QString TopicDetailViewModel::categoryLabel() const
{
    return m_topic && m_topic->category ? forumCategoryDisplayName(*m_topic->category) : QString();
}

QString TopicDetailViewModel::authorName() const
{
    return m_topic ? authorNameOf(m_topic->displayName, m_topic->handle) : QString();
}

// Pictures load only over the web.
QUrl TopicDetailViewModel::webImage(const std::optional<QUrl> &url) const
{
    return url && LinkOpener::canOpenLink(url->toString()) ? *url : QUrl();
}

QUrl TopicDetailViewModel::authorAvatar() const
{
    // The address is resolved against the site's base first, so a site-relative picture can pass
    // the web check.
    return m_topic && m_topic->photoURL ? webImage(mediaURL(*m_topic->photoURL, m_siteBaseURL)) : QUrl();
}

QString TopicDetailViewModel::dateText() const
{
    return m_topic ? abbreviatedDateTimeText(m_topic->createdAt) : QString();
}

QString TopicDetailViewModel::commentCountText() const
{
    return m_topic ? QString::number(m_topic->commentCount) : QString();
}

QString TopicDetailViewModel::viewCountText() const
{
    return m_topic ? QString::number(m_topic->viewCount) : QString();
}

QString TopicDetailViewModel::body() const
{
    return m_topic ? m_topic->body : QString();
}

QUrl TopicDetailViewModel::coverArtImage() const
{
    return hasCoverArt() ? webImage(mediaURL(m_topic->coverArt->url, m_siteBaseURL)) : QUrl();
}

QString TopicDetailViewModel::coverArtCaption() const
{
    return hasCoverArt() ? m_topic->coverArt->caption.value_or(QString()).toUpper() : QString();
}

QString TopicDetailViewModel::linkedEpisodeTitle() const
{
    return hasLinkedEpisode() ? m_topic->episode->title : QString();
}

// Used as sent, without the site's base: a site-relative path never loads, and its box keeps
// the grey placeholder.
QUrl TopicDetailViewModel::linkedEpisodeThumbnail() const
{
    if (!hasLinkedEpisodeThumbnail())
        return {};
    // Strict parsing rejects a malformed address, where the default mode would try to repair it.
    const QUrl url(*m_topic->episode->thumbnail, QUrl::StrictMode);
    return url.isRelative() ? QUrl() : webImage(url);
}

// Tells whether an address was sent, not whether it will load. "thumbs/7.jpg" is valid but
// relative, so this is true while linkedEpisodeThumbnail() is empty.
bool TopicDetailViewModel::hasLinkedEpisodeThumbnail() const
{
    return hasLinkedEpisode() && m_topic->episode->thumbnail && !m_topic->episode->thumbnail->isEmpty() &&
           QUrl(*m_topic->episode->thumbnail, QUrl::StrictMode).isValid();
}

QList<RelatedEpisodeCard> TopicDetailViewModel::relatedEpisodeList() const
{
    QList<RelatedEpisodeCard> list;
    if (!m_topic)
        return list;
    for (const RelatedEpisode &e : m_topic->relatedEpisodes) {
        // hasThumbnail below is judged on the checked URL, so an address that webImage refuses
        // counts as no picture, unlike for the linked episode.
        const QUrl thumbnail = e.thumbnail ? webImage(mediaURL(*e.thumbnail, m_siteBaseURL)) : QUrl();
        list.append({.title = e.title,
                     .thumbnail = thumbnail,
                     .hasThumbnail = !thumbnail.isEmpty(),
                     .matchReason = e.matchReason.value_or(QString()),
                     .hasMatchReason = e.matchReason.has_value()});
    }
    return list;
}

// Joins the parts that are present and ends with a dot of its own: A and B give "A · B ·", A alone
// gives "A ·", and none gives an empty text. The date is shown as sent, without the formatting
// dateText() applies.
QString TopicDetailViewModel::relatedTopicMeta(const RelatedTopic &topic)
{
    static const QString separator = QStringLiteral(" \u00B7 ");
    QStringList parts;
    if (topic.authorDisplayName)
        parts << *topic.authorDisplayName;
    if (topic.createdAt)
        parts << *topic.createdAt;
    return parts.isEmpty() ? QString() : parts.join(separator) + separator.trimmed().prepend(u' ');
}

QList<RelatedTopicCard> TopicDetailViewModel::relatedTopicList() const
{
    QList<RelatedTopicCard> list;
    if (!m_topic)
        return list;
    for (const RelatedTopic &t : m_topic->relatedTopics) {
        const QUrl avatar = t.authorPhotoURL ? webImage(mediaURL(*t.authorPhotoURL, m_siteBaseURL)) : QUrl();
        list.append({.title = t.title,
                     .avatar = avatar,
                     .meta = relatedTopicMeta(t),
                     .commentCount = QString::number(t.commentCount)});
    }
    return list;
}

QString TopicDetailViewModel::commentsHeading() const
{
    // Uses the count sent with the topic, not the loaded rows, so posting or deleting a comment
    // leaves the heading as it is until the topic is loaded again. Without a topic it reads
    // "Comments (0)".
    return QStringLiteral("Comments (%1)").arg(m_topic ? m_topic->commentCount : 0);
}

void TopicDetailViewModel::setShowEditTopic(bool show)
{
    if (show == m_showEditTopic)
        return;
    m_showEditTopic = show;
    Q_EMIT showEditTopicChanged();
}

// Shared by the boolean members: the caller passes the member and the signal that announces it. An
// equal value emits nothing, so a reply that confirms a toggle causes no second redraw.
void TopicDetailViewModel::setFlag(bool &flag, bool value, void (TopicDetailViewModel::*changed)())
{
    if (flag == value)
        return;
    flag = value;
    Q_EMIT(this->*changed)();
}

// The key is a parameter because the topic request names the id "id" and the others "topic_id".
QueryItems TopicDetailViewModel::topicQuery(const QString &key) const
{
    return {{key, QString::number(m_topicId)}};
}

void TopicDetailViewModel::appear()
{
    // Showing the page again drops what the last appearance still had under way, so its late
    // replies cannot overwrite newer ones.
    m_appearance.cancel();
    m_appearance = CancelToken::create();
    m_tasks.start(loadAll(m_appearance));
}

// Two tokens are in use: one for the loads begun by appear(), and the comment section's for a
// retry or a further comment page. Toggles, reactions and reports take neither and are not
// stopped.
void TopicDetailViewModel::retire()
{
    m_appearance.cancel();
    m_comments->retire();
}

void TopicDetailViewModel::retry()
{
    // Fetches the topic and its comments, not the member's states. A second retry cancels the
    // first through startFetch(), while loads begun by appear() go on.
    m_tasks.start(reloadTopicAndComments(m_comments->startFetch()));
}

QCoro::Task<void> TopicDetailViewModel::loadAll(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    // Started together; each writes its own fields when its reply comes.
    auto topic = loadTopic(cancel);
    auto comments = m_comments->load(cancel);
    auto votes = loadMyVotes(cancel);
    auto reactions = loadReactions(cancel);
    auto subscription = loadSubscriptionState(cancel);
    auto saved = loadSavedState(cancel);
    // The tasks are already running; these lines merely wait for them. They use local variables
    // alone, so the object may go away in between, and self is tested after the last one.
    co_await topic;
    co_await comments;
    co_await votes;
    co_await reactions;
    co_await subscription;
    co_await saved;
    if (!self || cancel.isCancelled() || !m_topic)
        co_return;
    // Hands over the score alone, as loadMyVotes hands over the vote alone. It comes after all the
    // loads, so both the topic and the vote request have ended by now.
    m_vote->applyLoaded(std::nullopt, m_topic->voteScore);
}

QCoro::Task<void> TopicDetailViewModel::loadTopic(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    // Tokens do not order topic loads: appear() and retry() use different ones, and topicEdited()
    // passes none. If load 2 starts while load 1 waits, load 1 finds 1 against 2 and returns,
    // leaving even the loading flag to load 2.
    const quint64 generation = ++m_topicGeneration;
    m_isLoadingTopic = true;
    m_errorMessage.reset();
    Q_EMIT loadStateChanged();
    std::optional<TopicDetailResponse> reply;
    std::optional<QString> error;
    try {
        if (!m_client)
            throw CancelledError();
        auto request = m_client->get<TopicDetailResponse>(kTopicPath, topicQuery(QStringLiteral("id")));
        // A cancelled request, like a missing client, leaves both reply and error unset, so the
        // page shows no failure for it.
        reply = co_await request;
    } catch (const CancelledError &) {
    } catch (...) {
        error = errorDescription(std::current_exception());
    }
    // A later topic load owns the state now.
    if (!self || generation != m_topicGeneration)
        co_return;
    if (!cancel.isCancelled()) {
        if (reply) {
            m_topic = reply->topic;
            Q_EMIT topicChanged();
            // isOwnTopic() compares the user with the topic's author, so a new topic can change
            // the answer as well.
            Q_EMIT memberChanged();
        } else if (error) {
            m_errorMessage = error;
        }
    }
    // Runs for a cancelled load too, as long as it is the latest; otherwise a page without a topic
    // would stay in Loading.
    m_isLoadingTopic = false;
    Q_EMIT loadStateChanged();
}

// The signed-in member's state of this topic; none when nobody is signed in, when the load
// fails and when it was cancelled.
template <typename Response>
QCoro::Task<std::optional<Response>> TopicDetailViewModel::memberState(QString path, CancelToken cancel)
{
    if (!m_client || !isSignedIn())
        co_return std::nullopt;
    // Copied for the log line, because the path itself is moved into the request.
    const QString what = path;
    try {
        auto request = m_client->get<Response>(std::move(path), topicQuery(QStringLiteral("topic_id")), true);
        // From here on nothing of this object is used, so no pointer to it is kept; the callers
        // test their own before they write.
        Response reply = co_await request;
        if (!cancel.isCancelled())
            co_return reply;
    } catch (...) {
        qCDebug(lcScreens, "Topic: %s not loaded: %s", qPrintable(what),
                qPrintable(errorDescription(std::current_exception())));
    }
    co_return std::nullopt;
}

QCoro::Task<void> TopicDetailViewModel::loadMyVotes(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    auto request = memberState<MyVotesResponse>(QStringLiteral("vazavar/my-votes.php"), cancel);
    const std::optional<MyVotesResponse> reply = co_await request;
    if (self && reply)
        m_vote->applyLoaded(reply->topicVote(m_topicId), std::nullopt);
}

// Unlike the member's states, reactions are loaded for visitors too. The last argument is
// therefore the present sign-in state, where memberState passes true.
QCoro::Task<void> TopicDetailViewModel::loadReactions(CancelToken cancel)
{
    if (!m_client)
        co_return;
    const QPointer<TopicDetailViewModel> self(this);
    const QueryItems query{{QStringLiteral("item_type"), QStringLiteral("topic")},
                           {QStringLiteral("item_id"), QString::number(m_topicId)}};
    try {
        auto request =
            m_client->get<ReactionResponse>(QStringLiteral("vazavar/react.php"), query, isSignedIn());
        const ReactionResponse reply = co_await request;
        if (!self || cancel.isCancelled())
            co_return;
        m_reactionCounts = reply.counts;
        m_myReaction = reply.myReaction;
        Q_EMIT reactionsChanged();
    } catch (...) {
        qCDebug(lcScreens, "Topic: reactions not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> TopicDetailViewModel::loadSubscriptionState(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    auto request = memberState<SubscribeResponse>(kSubscribePath, cancel);
    const std::optional<SubscribeResponse> reply = co_await request;
    // A missing reply keeps the flag as it was instead of clearing it. The saved state is
    // announced by the same signal.
    if (self && reply)
        setFlag(m_isSubscribed, reply->subscribed, &TopicDetailViewModel::subscriptionChanged);
}

QCoro::Task<void> TopicDetailViewModel::loadSavedState(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    auto request = memberState<SaveTopicBookmarkResponse>(kSavePath, cancel);
    const std::optional<SaveTopicBookmarkResponse> reply = co_await request;
    if (self && reply)
        setFlag(m_isSaved, reply->saved, &TopicDetailViewModel::subscriptionChanged);
}

QCoro::Task<void> TopicDetailViewModel::reloadTopicAndComments(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    // One after the other, unlike loadAll: with no topic to show, the comments are not requested.
    // If an earlier topic is still held, they are reloaded even when this topic load failed.
    co_await loadTopic(cancel);
    if (!self || cancel.isCancelled() || !m_topic)
        co_return;
    m_vote->applyLoaded(std::nullopt, m_topic->voteScore);
    co_await m_comments->load(cancel);
}

void TopicDetailViewModel::topicEdited()
{
    setShowEditTopic(false);
    // Runs without a token, so retire() does not end it; a newer topic load still takes over
    // through the generation number. Comments and the member's states are not fetched again.
    m_tasks.start(loadTopic());
}

CreateTopicViewModel *TopicDetailViewModel::makeEditTopicModel()
{
    // Each call makes a new model, started from the loaded topic. It is a child of this object,
    // and C++ ownership is set outright so that the QML engine does not collect it while it is in
    // use.
    auto *model = new CreateTopicViewModel(m_client, m_clock, m_siteBaseURL, m_topic, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    connect(model, &CreateTopicViewModel::edited, this, &TopicDetailViewModel::topicEdited);
    return model;
}

void TopicDetailViewModel::goBack()
{
    if (m_host.back)
        Q_EMIT backRequested();
}

void TopicDetailViewModel::copyTopicLink()
{
    Clipboard::copyText(shareLink());
}

void TopicDetailViewModel::reportTopic()
{
    m_tasks.start(report(QStringLiteral("vazavar_topic"), m_topicId));
}

void TopicDetailViewModel::selectRelatedEpisode(int index)
{
    // The index comes from a card on the page and may be out of date after a reload, so it is
    // checked against the present list. The host must also have asked for this signal.
    if (!m_host.selectVideo || !m_topic || index < 0 || index >= m_topic->relatedEpisodes.size())
        return;
    Q_EMIT videoSelected(m_topic->relatedEpisodes.at(index).asVideo(m_siteBaseURL));
}

void TopicDetailViewModel::selectRelatedTopic(int index)
{
    if (!m_host.selectTopic || !m_topic || index < 0 || index >= m_topic->relatedTopics.size())
        return;
    Q_EMIT topicSelected(m_topic->relatedTopics.at(index).id);
}

QCoro::Task<void> TopicDetailViewModel::toggleSubscribe()
{
    // A QCoro task starts running when it is created, so postToggle has begun before sendToggle
    // flips the flag. With no client it has already ended with none, and the flag flips and goes
    // straight back.
    return sendToggle(&TopicDetailViewModel::m_isSubscribed,
                      postToggle<SubscribeResponse>(m_client, kSubscribePath, SubscribeRequest{m_topicId}));
}

QCoro::Task<void> TopicDetailViewModel::toggleSave()
{
    return sendToggle(
        &TopicDetailViewModel::m_isSaved,
        postToggle<SaveTopicBookmarkResponse>(m_client, kSavePath, SaveTopicBookmarkRequest{m_topicId}));
}

// No guard against a second click: every click sends, and the last reply to come decides.
QCoro::Task<void> TopicDetailViewModel::sendToggle(bool TopicDetailViewModel::*flag,
                                                   QCoro::Task<std::optional<bool>> request)
{
    const QPointer<TopicDetailViewModel> self(this);
    // Kept for the way back: a flag that was false shows true at once, then takes the state in the
    // reply, or returns to false if none came.
    const bool remembered = this->*flag;
    setFlag(this->*flag, !remembered, &TopicDetailViewModel::subscriptionChanged);
    const std::optional<bool> state = co_await request;
    if (self)
        setFlag(this->*flag, state.value_or(remembered), &TopicDetailViewModel::subscriptionChanged);
}

QCoro::Task<void> TopicDetailViewModel::deleteTopic()
{
    const QPointer<TopicDetailViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    bool deleted = false;
    try {
        if (!client)
            throw CancelledError();
        auto request = client->del<GenericOKResponse>(QStringLiteral("vazavar/delete-topic.php"),
                                                      topicQuery(QStringLiteral("topic_id")), true);
        const GenericOKResponse reply = co_await request;
        deleted = !reply.failed();
    } catch (...) {
        qCDebug(lcScreens, "Topic: not deleted: %s", qPrintable(errorDescription(std::current_exception())));
    }
    // The page is left once the site has confirmed the deletion; after a failure it stays open and
    // the error is just logged.
    if (self && deleted && m_host.back)
        Q_EMIT backRequested();
}

// The target type is taken by value because the coroutine may outlive the caller's string. The
// reply is not looked at, so a refused report passes unnoticed.
QCoro::Task<void> TopicDetailViewModel::report(QString targetType, qint64 targetId)
{
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    try {
        auto request = client->post<GenericOKResponse>(
            QStringLiteral("report.php"),
            ReportRequest{std::move(targetType), targetId, QStringLiteral("inappropriate")}, true);
        co_await request;
    } catch (...) {
        qCDebug(lcScreens, "Topic: a report was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QList<ReactionChip> TopicDetailViewModel::reactionChips() const
{
    return TopicCommentListModel::reactionChips(m_reactionCounts, m_myReaction);
}

QCoro::Task<void> TopicDetailViewModel::reactToTopic(QString key)
{
    // Unlike the toggles, a press is ignored while an earlier reaction is still out.
    if (m_isReacting || !isSignedIn())
        co_return;
    const QPointer<TopicDetailViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    setFlag(m_isReacting, true, &TopicDetailViewModel::reactionsChanged);
    // Pressing the present reaction sends none to take it back, and another key replaces it. With
    // no reaction yet the comparison is false, so the key is sent.
    const std::optional<QString> reaction = m_myReaction == key ? std::nullopt : std::optional<QString>(key);
    std::optional<ReactionResponse> reply;
    try {
        if (!client)
            throw CancelledError();
        auto request = client->post<ReactionResponse>(
            QStringLiteral("vazavar/react.php"),
            ReactionRequest{QStringLiteral("topic"), m_topicId, reaction}, true);
        reply = co_await request;
    } catch (...) {
        qCDebug(lcScreens, "Topic: the reaction was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    // Without the object there is no flag left to reset. Otherwise a failure keeps the old counts,
    // but the flag below is still cleared, or later presses would be ignored.
    if (!self)
        co_return;
    if (reply) {
        m_reactionCounts = reply->counts;
        m_myReaction = reply->myReaction;
    }
    m_isReacting = false;
    Q_EMIT reactionsChanged();
}
