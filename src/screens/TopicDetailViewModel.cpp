/*
 * Loads one forum topic with its comments, reactions and the member's own vote, subscription and
 * bookmark, and turns them into the texts, links and lists a page can bind to. appear() starts six
 * loads side by side, while retry() and loadMore() share a second slot with its own token. The
 * loading coroutines write their results only after checking that the model still lives and that
 * their token is not cancelled. Cancelling merely discards results, because the tokens are not
 * passed to the client. A failed topic load sets the error message; the other loads only log
 * theirs.
 */
#include "TopicDetailViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "Clipboard.h"
#include "CommentsResponse.h"
#include "ForumCategory.h"
#include "GenericOKResponse.h"
#include "LinkOpener.h"
#include "MediaURL.h"
#include "MyVotesResponse.h"
#include "RelativeTime.h"
#include "ReportRequest.h"
#include "SaveTopicBookmarkRequest.h"
#include "SaveTopicBookmarkResponse.h"
#include "ScreensLogging.h"
#include "SubscribeRequest.h"
#include "SubscribeResponse.h"
#include "TopicDetailResponse.h"

namespace {

const QString kTopicPath = QStringLiteral("vazavar/topic.php");
const QString kCommentsPath = QStringLiteral("vazavar/comments.php");
const QString kSubscribePath = QStringLiteral("vazavar/subscribe.php");
const QString kSavePath = QStringLiteral("vazavar/save-topic.php");

// Uses the naming rule of the comment rows, so the topic's author and the commenters are named
// alike.
QString authorNameOf(const std::optional<QString> &displayName, const std::optional<QString> &handle)
{
    return TopicCommentListModel::authorName(displayName, handle);
}

// The state a toggle's reply reports; none when it failed ("ok" false included).
bool stateOf(const SubscribeResponse &reply)
{
    return reply.subscribed;
}
bool stateOf(const SaveTopicBookmarkResponse &reply)
{
    return reply.saved;
}

// Takes its arguments by value because the coroutine goes on after the calling expression has
// ended, when references could dangle. It touches no view model, so it needs no lifetime check; a
// missing client, a thrown error and a refused reply all end as nullopt.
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
    : QObject(parent), m_client(dependencies.client), m_authStore(dependencies.authStore),
      m_siteBaseURL(dependencies.siteBaseURL), m_topicId(topicId), m_host(host),
      m_comments(new TopicCommentListModel(m_siteBaseURL, this))
{
    if (m_authStore)
        connect(m_authStore, &AuthStore::userChanged, this, &TopicDetailViewModel::onUserChanged);
    // The signal reports later changes only, so the member who is already signed in is taken over
    // here. The comment list must exist by now, as this call writes to it.
    onUserChanged();
    // A change in the list's rows also changes what the page derives from them, so the three row
    // signals are passed on as commentsStateChanged.
    connect(m_comments, &QAbstractItemModel::modelReset, this, &TopicDetailViewModel::commentsStateChanged);
    connect(m_comments, &QAbstractItemModel::rowsInserted, this, &TopicDetailViewModel::commentsStateChanged);
    connect(m_comments, &QAbstractItemModel::rowsRemoved, this, &TopicDetailViewModel::commentsStateChanged);
}

// Coroutines may still be waiting for replies at this point. Their tokens are cancelled here, and
// the QPointer each loader holds turns null, so none of them writes to the destroyed model.
TopicDetailViewModel::~TopicDetailViewModel()
{
    disappear();
}

void TopicDetailViewModel::onUserChanged()
{
    // Asks for the user record itself, as its uid is read next; signed out, the list gets an empty
    // uid.
    const bool signedIn = m_authStore && m_authStore->user();
    m_comments->setMemberUid(signedIn ? m_authStore->user()->uid : QString());
    Q_EMIT memberChanged();
}

QString TopicDetailViewModel::shareLink() const
{
    return m_siteBaseURL.toString() + QStringLiteral("/vazavar/") + QString::number(m_topicId);
}

bool TopicDetailViewModel::canShare() const
{
    return LinkOpener::canOpenLink(shareLink());
}

// The order decides what wins. A topic that has once loaded keeps the page on screen during a
// reload and even after a failed one, so Loading and Failed appear only while there is no topic.
// Empty is left for a model that has not started loading, or whose load ended without a topic or
// an error.
TopicDetailViewModel::DisplayState TopicDetailViewModel::displayState() const
{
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
    // The user record is tested separately from the signed-in state, and each test guards the
    // dereference that follows it.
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
    // Relies on hasCoverArt() being true only when both the topic and its cover art are set, since
    // both are dereferenced without another test.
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

// Used as sent: a site-relative path does not load.
QUrl TopicDetailViewModel::linkedEpisodeThumbnail() const
{
    if (!hasLinkedEpisode() || !m_topic->episode->thumbnail)
        return {};
    // Strict parsing makes a malformed address invalid instead of letting QUrl repair it.
    const QUrl url(*m_topic->episode->thumbnail, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? webImage(url) : QUrl();
}

// Keeps the order of the topic's own list and leaves no entry out, because selectRelatedEpisode()
// uses the row's index to look up the episode there.
QVariantList TopicDetailViewModel::relatedEpisodeList() const
{
    QVariantList list;
    if (!m_topic)
        return list;
    for (const RelatedEpisode &e : m_topic->relatedEpisodes) {
        // The link is filtered before hasThumbnail is worked out, so an address that webImage()
        // turns down counts as no picture.
        const QUrl thumbnail = e.thumbnail ? webImage(mediaURL(*e.thumbnail, m_siteBaseURL)) : QUrl();
        list.append(QVariantMap{{QStringLiteral("title"), e.title},
                                {QStringLiteral("thumbnail"), thumbnail},
                                {QStringLiteral("hasThumbnail"), !thumbnail.isEmpty()},
                                {QStringLiteral("matchReason"), e.matchReason.value_or(QString())},
                                {QStringLiteral("hasMatchReason"), e.matchReason.has_value()}});
    }
    return list;
}

// Joins the parts that are present and ends with one more dot: author X and date Y give "X · Y ·",
// author X alone gives "X ·". With neither, the text is empty and has no dot.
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

QVariantList TopicDetailViewModel::relatedTopicList() const
{
    QVariantList list;
    if (!m_topic)
        return list;
    for (const RelatedTopic &t : m_topic->relatedTopics) {
        const QUrl avatar = t.authorPhotoURL ? webImage(mediaURL(*t.authorPhotoURL, m_siteBaseURL)) : QUrl();
        list.append(QVariantMap{{QStringLiteral("title"), t.title},
                                {QStringLiteral("avatar"), avatar},
                                {QStringLiteral("meta"), relatedTopicMeta(t)},
                                {QStringLiteral("commentCount"), QString::number(t.commentCount)}});
    }
    return list;
}

QString TopicDetailViewModel::commentsHeading() const
{
    return QStringLiteral("Comments (%1)").arg(m_topic ? m_topic->commentCount : 0);
}

void TopicDetailViewModel::setShowEditTopic(bool show)
{
    if (show == m_showEditTopic)
        return;
    m_showEditTopic = show;
    Q_EMIT showEditTopicChanged();
}

// Takes the flag by reference and the signal as a member pointer, so one routine serves all the
// flags. The signal goes out only on a real change, after the new value is stored, so handlers
// read the new value.
void TopicDetailViewModel::setFlag(bool &flag, bool value, void (TopicDetailViewModel::*changed)())
{
    if (flag == value)
        return;
    flag = value;
    Q_EMIT(this->*changed)();
}

// The key is a parameter because the endpoints differ: the topic itself is asked for by "id", the
// comments and the member's states by "topic_id".
QueryItems TopicDetailViewModel::topicQuery(const QString &key) const
{
    return {{key, QString::number(m_topicId)}};
}

// Showing the page again first cancels the loads of the earlier appearance, so their late replies
// are dropped. The returned task is not kept: a QCoro task starts at once and runs on without its
// handle.
void TopicDetailViewModel::appear()
{
    m_appearance.cancel();
    m_appearance = CancelToken::create();
    loadAll(m_appearance);
}

void TopicDetailViewModel::disappear()
{
    m_appearance.cancel();
    m_fetch.cancel();
}

// There is one slot for the fetches the member starts, and a new one cancels the one before.
// Pressing retry while a further comment page is on its way therefore drops that page, which would
// otherwise be appended to the reloaded list.
void TopicDetailViewModel::startFetch(QCoro::Task<void> (TopicDetailViewModel::*work)(CancelToken))
{
    m_fetch.cancel();
    m_fetch = CancelToken::create();
    (this->*work)(m_fetch);
}

void TopicDetailViewModel::retry()
{
    startFetch(&TopicDetailViewModel::reloadTopicAndComments);
}

void TopicDetailViewModel::loadMore()
{
    // The first test keeps a second click from asking for the same page twice, as the page number
    // moves on only when a reply is applied.
    if (m_isLoadingComments || !hasMoreComments())
        return;
    startFetch(&TopicDetailViewModel::loadMoreComments);
}

QCoro::Task<void> TopicDetailViewModel::loadAll(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    // Started together; each writes its own fields when its reply comes.
    auto topic = loadTopic(cancel);
    // Each call runs up to its first wait before it returns, so the requests overlap; the awaits
    // below only gather the ends, and their order does not matter.
    auto comments = loadComments(cancel);
    auto votes = loadMyVotes(cancel);
    auto reactions = loadReactions(cancel);
    auto subscription = loadSubscriptionState(cancel);
    auto saved = loadSavedState(cancel);
    co_await topic;
    co_await comments;
    co_await votes;
    co_await reactions;
    co_await subscription;
    co_await saved;
    // The score is set only after all six loads have ended. Without a topic there is no score to
    // show, so the earlier value stays.
    if (!self || cancel.isCancelled() || !m_topic)
        co_return;
    m_displayScore = m_topic->voteScore;
    Q_EMIT voteChanged();
}

QCoro::Task<void> TopicDetailViewModel::loadTopic(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    // Numbers the loads so that only the newest may finish the state. If a retry starts load 2
    // while load 1 is waiting, the reply to load 1 finds 1 against 2 and leaves, and the loading
    // flag stays up until load 2 ends.
    const quint64 generation = ++m_topicGeneration;
    m_isLoadingTopic = true;
    m_errorMessage.reset();
    Q_EMIT loadStateChanged();
    std::optional<TopicDetailResponse> reply;
    std::optional<QString> error;
    try {
        // A missing client is treated as a cancellation: loading ends, and no error message is
        // set.
        if (!m_client)
            throw CancelledError();
        auto request = m_client->get<TopicDetailResponse>(kTopicPath, topicQuery(QStringLiteral("id")));
        reply = co_await request;
    } catch (const CancelledError &) {
    } catch (...) {
        error = errorDescription(std::current_exception());
    }
    // A later topic load owns the state now.
    if (!self || generation != m_topicGeneration)
        co_return;
    // A cancelled load stores neither topic nor error, yet it goes on to lower the loading flag.
    // As the newest load it is the only one left to do so, and returning here would leave the page
    // loading for good.
    if (!cancel.isCancelled()) {
        if (reply) {
            m_topic = reply->topic;
            Q_EMIT topicChanged();
            // Whether the topic is the member's own depends on the topic's uid, so what hangs on
            // the member must be read again too.
            Q_EMIT memberChanged();
        } else if (error) {
            m_errorMessage = error;
        }
    }
    m_isLoadingTopic = false;
    Q_EMIT loadStateChanged();
}

void TopicDetailViewModel::applyCommentPage(const QList<VazaVarComment> &comments, qint64 page, qint64 pages,
                                            bool append)
{
    // The counters first: the list's signals redraw the "Load More" button.
    m_commentPage = int(std::clamp<qint64>(page, INT_MIN, INT_MAX));
    // The reply's 64-bit numbers are clamped before narrowing: 5000000000 becomes 2147483647
    // rather than wrapping to some unrelated page number.
    m_commentPages = int(std::clamp<qint64>(pages, INT_MIN, INT_MAX));
    if (append)
        m_comments->append(comments);
    else
        m_comments->setComments(comments);
    // Sent on its own as well, because the counters can change even when a page brings no rows and
    // the list has nothing to signal.
    Q_EMIT commentsStateChanged();
}

QCoro::Task<void> TopicDetailViewModel::loadComments(CancelToken cancel)
{
    if (!m_client)
        co_return;
    const QPointer<TopicDetailViewModel> self(this);
    QueryItems query = topicQuery(QStringLiteral("topic_id"));
    query.insert(QStringLiteral("page"), QStringLiteral("1"));
    query.insert(QStringLiteral("limit"), QString::number(kCommentPageSize));
    try {
        auto request = m_client->get<CommentsResponse>(kCommentsPath, query);
        const CommentsResponse reply = co_await request;
        if (!self || cancel.isCancelled())
            co_return;
        // Page 1 replaces the list, so a reload also drops the further pages that had been
        // appended.
        applyCommentPage(reply.comments, reply.page, reply.pages, false);
    } catch (...) {
        // The thread stays as it was.
        qCDebug(lcScreens, "Topic: comments not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> TopicDetailViewModel::loadMoreComments(CancelToken cancel)
{
    if (!m_client)
        co_return;
    const QPointer<TopicDetailViewModel> self(this);
    QueryItems query = topicQuery(QStringLiteral("topic_id"));
    // Widened before adding, since a counter clamped to the largest int would overflow. The
    // counter itself stays put until the reply is applied: after page 2, a failed request for page
    // 3 leaves it at 2, and the next click asks for page 3 again.
    query.insert(QStringLiteral("page"), QString::number(qint64(m_commentPage) + 1));
    query.insert(QStringLiteral("limit"), QString::number(kCommentPageSize));
    setFlag(m_isLoadingComments, true, &TopicDetailViewModel::commentsStateChanged);
    std::optional<CommentsResponse> reply;
    try {
        auto request = m_client->get<CommentsResponse>(kCommentsPath, query);
        reply = co_await request;
    } catch (...) {
        qCDebug(lcScreens, "Topic: a further comment page not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    if (!self)
        co_return;
    if (reply && !cancel.isCancelled())
        applyCommentPage(reply->comments, reply->page, reply->pages, true);
    // Reached after success, failure and cancellation alike. If the flag stayed up, the guard in
    // loadMore() would refuse every later click.
    setFlag(m_isLoadingComments, false, &TopicDetailViewModel::commentsStateChanged);
}

QCoro::Task<void> TopicDetailViewModel::loadMyVotes(CancelToken cancel)
{
    // The vote belongs to a member, so signed out nothing is asked and m_myVote stays as it was.
    if (!m_client || !isSignedIn())
        co_return;
    const QPointer<TopicDetailViewModel> self(this);
    try {
        auto request = m_client->get<MyVotesResponse>(QStringLiteral("vazavar/my-votes.php"),
                                                      topicQuery(QStringLiteral("topic_id")), true);
        const MyVotesResponse reply = co_await request;
        if (!self || cancel.isCancelled())
            co_return;
        m_myVote = reply.topicVote(m_topicId);
        Q_EMIT voteChanged();
    } catch (...) {
        qCDebug(lcScreens, "Topic: the member's vote not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> TopicDetailViewModel::loadReactions(CancelToken cancel)
{
    if (!m_client)
        co_return;
    const QPointer<TopicDetailViewModel> self(this);
    const QueryItems query{{QStringLiteral("item_type"), QStringLiteral("topic")},
                           {QStringLiteral("item_id"), QString::number(m_topicId)}};
    try {
        // Unlike the vote, the subscription and the bookmark, reactions are also asked for when
        // nobody is signed in; only the last argument follows the sign-in state.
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
    if (!m_client || !isSignedIn())
        co_return;
    const QPointer<TopicDetailViewModel> self(this);
    try {
        auto request =
            m_client->get<SubscribeResponse>(kSubscribePath, topicQuery(QStringLiteral("topic_id")), true);
        const SubscribeResponse reply = co_await request;
        if (!self || cancel.isCancelled())
            co_return;
        setFlag(m_isSubscribed, reply.subscribed, &TopicDetailViewModel::subscriptionChanged);
    } catch (...) {
        qCDebug(lcScreens, "Topic: the subscription not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> TopicDetailViewModel::loadSavedState(CancelToken cancel)
{
    if (!m_client || !isSignedIn())
        co_return;
    const QPointer<TopicDetailViewModel> self(this);
    try {
        auto request =
            m_client->get<SaveTopicBookmarkResponse>(kSavePath, topicQuery(QStringLiteral("topic_id")), true);
        const SaveTopicBookmarkResponse reply = co_await request;
        if (!self || cancel.isCancelled())
            co_return;
        // The bookmark is announced through subscriptionChanged as well, here and in sendToggle(),
        // so a listener to that signal must read both flags.
        setFlag(m_isSaved, reply.saved, &TopicDetailViewModel::subscriptionChanged);
    } catch (...) {
        qCDebug(lcScreens, "Topic: the bookmark not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

// Runs in sequence, unlike loadAll(): the comments are asked for only once a topic is there. If a
// reload fails while an earlier topic is still held, that topic counts and the comments are
// fetched all the same.
QCoro::Task<void> TopicDetailViewModel::reloadTopicAndComments(CancelToken cancel)
{
    const QPointer<TopicDetailViewModel> self(this);
    co_await loadTopic(cancel);
    if (!self || cancel.isCancelled() || !m_topic)
        co_return;
    m_displayScore = m_topic->voteScore;
    Q_EMIT voteChanged();
    co_await loadComments(cancel);
}

// Fetches only the topic again; the comments, the vote and the displayed score are left as they
// are.
void TopicDetailViewModel::topicEdited()
{
    setShowEditTopic(false);
    loadTopic();
}

void TopicDetailViewModel::goBack()
{
    // The host's flags say which ways of navigating it takes part in; without the flag, the call
    // does nothing.
    if (m_host.back)
        Q_EMIT backRequested();
}

void TopicDetailViewModel::copyTopicLink()
{
    Clipboard::copyText(shareLink());
}

void TopicDetailViewModel::reportTopic()
{
    report(QStringLiteral("vazavar_topic"), m_topicId);
}

void TopicDetailViewModel::selectRelatedEpisode(int index)
{
    // The index comes from the view and is checked against the current list, which a reload may
    // have replaced with a shorter one.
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
    // The request is an argument, so it has already started when sendToggle() flips the flag.
    // Without a client it is already finished with nullopt, and the flag is flipped and put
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
    // Read before the flip, as it is what a failure returns to. From false the flag shows true at
    // once; a reply of true changes nothing more and sends no signal, while a failure brings it
    // back to false.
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
    // Leaves the page only when the server has confirmed the deletion. A refusal or an error keeps
    // the topic on screen, with no message.
    if (self && deleted && m_host.back)
        Q_EMIT backRequested();
}

// Reads the client before the wait and no member after it, so it can end properly even if the
// model has gone meanwhile.
QCoro::Task<void> TopicDetailViewModel::report(QString targetType, qint64 targetId)
{
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    try {
        auto request = client->post<GenericOKResponse>(
            QStringLiteral("report.php"),
            ReportRequest{std::move(targetType), targetId, QStringLiteral("inappropriate")}, true);
        // Awaited so that an error reaches the catch below; the content of the reply is not used.
        co_await request;
    } catch (...) {
        qCDebug(lcScreens, "Topic: a report was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}
