/*
 * Loads the member's notifications a page at a time, marks them read and turns a click into a
 * topic to open. Requests are coroutines that may finish late, so a reply must still be wanted
 * when it lands: a first page is judged by its paging generation, a next page by the slot
 * generation and its cancel token. A change of member advances both generations and empties the
 * list. Read marks are set in the list before the site is told, and a failed post does not take
 * them back. A separate loop with its own token keeps the rows' notion of "now" fresh.
 */
#include "NotificationsViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "Clock.h"
#include "DecodingError.h"
#include "GenericOKResponse.h"
#include "MarkReadAllRequest.h"
#include "MarkReadSingleRequest.h"
#include "NotificationListResponse.h"
#include "ScreensLogging.h"

using namespace std::chrono_literals;

namespace {

const QString kListPath = QStringLiteral("notifications/list.php");
const QString kMarkReadPath = QStringLiteral("notifications/mark-read.php");
constexpr auto kTimeRefresh = 30s;

// Empty both without a store and with nobody signed in, so the two compare equal in
// onUserChanged().
QString currentUID(const AuthStore *store)
{
    return store && store->user() ? store->user()->uid : QString();
}

} // namespace

NotificationsViewModel::NotificationsViewModel(APIClient *client, Clock *clock, QUrl siteBaseURL,
                                               AuthStore *authStore, QObject *parent)
    : QObject(parent), m_client(client), m_clock(clock), m_authStore(authStore),
      m_list(new NotificationListModel(std::move(siteBaseURL), this)), m_memberUID(currentUID(authStore))
{
    // Loading until the view has appeared and found who is signed in.
    m_paging.setLoading(Load::firstPage, true, false);
    if (authStore)
        connect(authStore, &AuthStore::userChanged, this, &NotificationsViewModel::onUserChanged);
}

NotificationsViewModel::~NotificationsViewModel()
{
    m_slotToken.cancel();
    m_timesToken.cancel();
}

bool NotificationsViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

// Counts loaded rows only: with 30 listed and more at the site, it never exceeds 30. An empty list
// gives 0, which makes allRead() true.
int NotificationsViewModel::unreadCount() const
{
    return int(std::count_if(notificationList().cbegin(), notificationList().cend(),
                             [](const AppNotification &n) { return !n.isRead; }));
}

// The order of the tests matters. Signed out wins over everything, and loading or an error takes
// the screen only while there are no rows: a reload that fails over 30 rows still shows List.
NotificationsViewModel::DisplayState NotificationsViewModel::displayState() const
{
    const bool empty = notificationList().isEmpty();
    if (!isSignedIn())
        return SignedOut;
    if (isLoading() && empty)
        return Loading;
    if (errorMessage() && empty)
        return Failed;
    return empty ? Empty : List;
}

void NotificationsViewModel::setShowSettings(bool show)
{
    if (show == m_showSettings)
        return;
    m_showSettings = show;
    Q_EMIT showSettingsChanged();
}

// Fails on an empty text and on a lone sign, since at least one digit must follow.
std::optional<qint64> NotificationsViewModel::parseInteger(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-'))
        negative = text.at(at++) == u'-';
    if (at == text.size())
        return std::nullopt;
    // Gathered as a negative number, which reaches one further than a positive one.
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Tests before multiplying, because signed overflow is undefined. With -922337203685477580
        // gathered, a next digit 8 gives a limit of the same number and passes, landing exactly on
        // the minimum; a 9 gives -922337203685477579 and is refused.
        if (value < (std::numeric_limits<qint64>::min() + (c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 - (c - u'0');
    }
    if (!negative) {
        // The minimum has no positive counterpart: "-9223372036854775808" is accepted, the same
        // digits without the minus are not.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<qint64> NotificationsViewModel::resolveTopicId(const AppNotification &n)
{
    if (n.targetType == u"vazavar_topic")
        return n.targetId;
    // A comment's topic is in its context, not its target id. A context that is no number falls
    // through to the URL.
    if (n.targetType == u"vazavar_comment" && n.contextId) {
        if (const auto id = parseInteger(*n.contextId))
            return id;
    }
    static const QString prefix = QStringLiteral("/vazavar/");
    // The whole rest must be a number: "/vazavar/12" gives 12, "/vazavar/12/3" gives nothing.
    if (n.url && n.url->startsWith(prefix))
        return parseInteger(n.url->mid(prefix.size()));
    return std::nullopt;
}

// May run again for the same model: the old time loop is cancelled before a new one starts, so two
// never run on. This first load takes no slot, so "Load More" or "Mark all read" does not
// supersede it.
void NotificationsViewModel::appear()
{
    m_timesToken.cancel();
    m_timesToken = CancelToken::create();
    m_tasks.start(keepTimesCurrent(m_timesToken));
    if (isSignedIn()) {
        m_tasks.start(loadNotifications(m_paging.start(Load::firstPage)));
    } else {
        // Ends the loading state set in the constructor, as no load will come to end it.
        m_paging.setLoading(Load::firstPage, false);
    }
}

void NotificationsViewModel::retire()
{
    supersedeAll();
    m_timesToken.cancel();
    deleteLater();
}

void NotificationsViewModel::onUserChanged()
{
    Q_EMIT signedInChanged();
    const QString uid = currentUID(m_authStore);
    // The same member's record can change without a new sign-in, and the list is kept then.
    // stateChanged is still needed because displayState depends on the sign-in but is notified by
    // that signal.
    if (uid == m_memberUID) {
        Q_EMIT stateChanged();
        return;
    }
    // Nothing of the member before stays on screen, and nothing of theirs still on its way lands.
    m_memberUID = uid;
    // Superseding comes before clearing, so an old reply cannot refill the emptied list. No load
    // starts here: the new member's first page waits for appear() or retry().
    supersedeAll();
    m_list->setNotifications({});
    m_paging.resetPages();
    m_paging.setErrorMessage(std::nullopt);
    m_paging.setLoading(Load::firstPage, false, false);
    Q_EMIT stateChanged();
}

void NotificationsViewModel::supersedeAll()
{
    // Draws a generation without loading anything. It outdates the load from appear(), which holds
    // no slot and so is out of takeSlot()'s reach.
    m_paging.start(Load::firstPage);
    takeSlot(SlotTask::none);
}

quint64 NotificationsViewModel::takeSlot(SlotTask kind)
{
    m_slotToken.cancel();
    m_slotToken = CancelToken::create();
    // The task cancelled here never reports back, so its flag ends now.
    if (m_slotTask == SlotTask::nextPage)
        m_paging.setLoading(Load::nextPage, false);
    // loadNotifications() carries no token, so only a newer generation keeps the reply of an
    // earlier retry from landing.
    if (m_slotTask == SlotTask::firstPage) {
        m_paging.start(Load::firstPage);
        m_paging.setLoading(Load::firstPage, false);
    }
    m_slotTask = kind;
    return ++m_slotGeneration;
}

void NotificationsViewModel::retry()
{
    m_paging.setErrorMessage(std::nullopt);
    Q_EMIT stateChanged();
    // The slot is taken before the load's generation is drawn: after an earlier retry, takeSlot()
    // draws one itself and would outdate a number taken first.
    takeSlot(SlotTask::firstPage);
    m_tasks.start(loadNotifications(m_paging.start(Load::firstPage)));
}

void NotificationsViewModel::loadMore()
{
    const quint64 slot = takeSlot(SlotTask::nextPage);
    m_tasks.start(loadNextPage(slot, m_slotToken));
}

void NotificationsViewModel::markAllRead()
{
    const quint64 slot = takeSlot(SlotTask::markAll);
    m_tasks.start(sendMarkAll(slot, m_slotToken));
}

// Not a coroutine itself: it hands on the client's task, and a client that is gone throws at the
// call, before there is a task to await.
QCoro::Task<NotificationListResponse> NotificationsViewModel::requestPage(QueryItems query)
{
    if (!m_client)
        throw CancelledError();
    return m_client->get<NotificationListResponse>(kListPath, query, true);
}

// Rethrows to sort the error by type. The details go to the log, and the member gets one of two
// fixed texts.
std::optional<QString> NotificationsViewModel::describeLoadFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DecodingError &decoding) {
        qCInfo(lcScreens).noquote() << QStringLiteral("[Notifications] Decode error: ") +
                                           decoding.description();
        return QStringLiteral("Unexpected response from server");
    } catch (...) {
        qCInfo(lcScreens).noquote() << QStringLiteral("[Notifications] Load error: ") +
                                           errorDescription(std::current_exception());
        return QStringLiteral("Could not load notifications");
    }
}

std::optional<QString> NotificationsViewModel::describeNextPageFailure(std::exception_ptr error)
{
    // A failed next page leaves the list and the button as they were.
    qCDebug(lcScreens).noquote() << "Next notification page failed:" << errorDescription(error);
    return std::nullopt;
}

QCoro::Task<void> NotificationsViewModel::loadNotifications(quint64 generation)
{
    const QPointer<NotificationsViewModel> self(this);
    const QueryItems query{{QStringLiteral("limit"), QString::number(kPageSize)}};
    auto load = m_paging.run(
        Load::firstPage, generation, [this, query] { return requestPage(query); },
        [this](const NotificationListResponse &reply) {
            m_list->setNotifications(reply.notifications);
            m_paging.setPage(1, reply.hasMore);
        },
        &NotificationsViewModel::describeLoadFailure);
    co_await load;
    // `self` is tested first because the model may have gone during the wait. If appear() overtook
    // a retry, the retry is no longer current and appear()'s load frees the slot instead.
    if (self && m_paging.isCurrent(Load::firstPage, generation) && m_slotTask == SlotTask::firstPage)
        m_slotTask = SlotTask::none;
}

QCoro::Task<void> NotificationsViewModel::loadNextPage(quint64 slot, CancelToken token)
{
    // The next page is asked for by the last row's id, so without rows there is nothing to ask
    // from.
    if (notificationList().isEmpty())
        co_return;
    const QPointer<NotificationsViewModel> self(this);
    const auto wanted = [this, slot, token] { return !token.isCancelled() && slot == m_slotGeneration; };
    const QueryItems query{{QStringLiteral("limit"), QString::number(kPageSize)},
                           {QStringLiteral("before_id"), QString::number(notificationList().constLast().id)}};
    // The page number is only counted here; the query pages by id. With page 1 shown and 120 as
    // the last id, it asks for up to 30 before 120 and records page 2.
    const int requested = m_paging.currentPage() + 1;
    auto load = m_paging.run(
        Load::nextPage, wanted, [this, query] { return requestPage(query); },
        [this, requested](const NotificationListResponse &reply) {
            m_list->append(reply.notifications);
            m_paging.setPage(requested, reply.hasMore);
        },
        &NotificationsViewModel::describeNextPageFailure);
    co_await load;
    // wanted() reads this model's slot generation, so it may be called only after `self` has held.
    if (self && wanted())
        m_slotTask = SlotTask::none;
}

QCoro::Task<void> NotificationsViewModel::sendMarkAll(quint64 slot, CancelToken token)
{
    const QPointer<NotificationsViewModel> self(this);
    // Marked here first: the badge goes and the button disables at once, whatever the site says.
    m_list->markAllRead();
    Q_EMIT stateChanged();
    const QPointer<APIClient> client = m_client;
    try {
        if (client) {
            const auto reply = co_await client->post<std::optional<GenericOKResponse>>(
                kMarkReadPath, MarkReadAllRequest{true}, true, token);
            if (reply && reply->failed())
                qCDebug(lcScreens) << "Mark all read refused:" << reply->error.value_or(QString());
        }
    } catch (...) {
        qCDebug(lcScreens).noquote() << "Mark all read failed:" << errorDescription(std::current_exception());
    }
    // A newer task may own the slot by now, and its mark must not be wiped.
    if (self && slot == m_slotGeneration)
        m_slotTask = SlotTask::none;
}

void NotificationsViewModel::openRow(int row)
{
    if (row >= 0 && row < notificationList().size())
        openNotification(notificationList().at(row), row);
}

// The row is only a hint, since the list may have changed since it was drawn. If id 7 was drawn at
// row 2 but is now at row 5, the check at row 2 fails and the search finds it. If it is no longer
// listed, no row is marked, but the site is still told and the topic still opens.
void NotificationsViewModel::openNotification(const AppNotification &drawn, int row)
{
    if (!drawn.isRead) {
        int target = -1;
        if (row >= 0 && row < notificationList().size() && notificationList().at(row).id == drawn.id)
            target = row;
        for (int i = 0; target < 0 && i < notificationList().size(); ++i)
            if (notificationList().at(i).id == drawn.id)
                target = i;
        if (target >= 0) {
            m_list->markRead(target);
            Q_EMIT stateChanged();
        }
        m_tasks.start(sendMarkRead(m_client, drawn.id));
    }
    if (const auto topic = resolveTopicId(drawn))
        Q_EMIT topicSelected(*topic);
}

QCoro::Task<void> NotificationsViewModel::sendMarkRead(QPointer<APIClient> client, qint64 id)
{
    // Shares no token of the screen's: it runs to its end even when the screen has gone, and
    // touches no screen.
    if (!client)
        co_return;
    try {
        const auto reply = co_await client->post<std::optional<GenericOKResponse>>(
            kMarkReadPath, MarkReadSingleRequest{id}, true);
        if (reply && reply->failed())
            qCDebug(lcScreens) << "Mark read refused:" << reply->error.value_or(QString());
    } catch (...) {
        qCDebug(lcScreens).noquote() << "Mark read failed:" << errorDescription(std::current_exception());
    }
}

// Sets the time at once, then after each 30-second sleep. The model and token are tested again
// before the list is touched, and a cancelled sleep ends the loop.
QCoro::Task<void> NotificationsViewModel::keepTimesCurrent(CancelToken token)
{
    const QPointer<NotificationsViewModel> self(this);
    Clock *clock = m_clock;
    while (self && !token.isCancelled()) {
        m_list->setNow(clock->now());
        try {
            co_await clock->sleep(kTimeRefresh, token);
        } catch (const CancelledError &) {
            co_return;
        }
    }
}
