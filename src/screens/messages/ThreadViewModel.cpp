/*
 * Runs one open thread: it loads the newest messages, sends read receipts and heartbeats, reloads
 * on a timer, fetches older pages, and sends, edits and reacts. Each start-up gets its own token;
 * changing the partner cancels it and starts over in the same object. Calls outside that sequence
 * compare the partner they began with, or m_loadGeneration, before applying an answer, since the
 * thread may have moved on. The list is kept oldest first, and paging and merging rely on its
 * first message being the oldest shown.
 */
#include "ThreadViewModel.h"

#include "AuthStore.h"
#include "Clipboard.h"
#include "Clock.h"
#include "DateRules.h"
#include "DecodingError.h"
#include "EditMessageRequest.h"
#include "GenericOKResponse.h"
#include "HeartbeatRequest.h"
#include "JsonReader.h"
#include "MessageMarks.h"
#include "MessageReactRequest.h"
#include "MessageReadRequest.h"
#include "QuietWait.h"
#include "ReactionKind.h"
#include "RefusedError.h"
#include "ScreensLogging.h"
#include "SendMessageRequest.h"
#include "SendMessageResponse.h"
#include "TextTrim.h"
#include "ThreadResponse.h"

#include <QSet>
#include <algorithm>

namespace {

const QString kThreadPath = QStringLiteral("messages/thread.php");

// The site's pages come newest first and the list shows oldest first, so ids 9, 8, 7 become 7, 8,
// 9.
QList<Message> displayOrder(QList<Message> page)
{
    std::reverse(page.begin(), page.end());
    return page;
}

const QString kSendFailed = QStringLiteral("Could not send message");

// A reply that says "ok": false fails the action with the site's reason (else `fallback`),
// before its record is read.
template <typename T> T acceptedReply(const QJsonValue &reply, const QString &fallback)
{
    // The reply is decoded twice from the same bytes. Reading the acknowledgement first means a
    // refusal without a record surfaces as the site's reason, not as a decoding error.
    const QByteArray bytes = APIClient::toJsonBytes(reply);
    const auto acknowledgement = decodeJson<GenericOKResponse>(bytes);
    if (acknowledgement.failed())
        throw RefusedError(acknowledgement.error, fallback);
    return decodeJson<T>(bytes);
}

} // namespace

// The composer owns the text field's state and calls back into deliverMessage to send. It is a
// child of this object, so the captured pointer does not outlive its target.
ThreadViewModel::ThreadViewModel(const Dependencies &deps, QString partnerUID, QObject *parent)
    : QObject(parent), m_client(deps.client), m_clock(deps.clock), m_authStore(deps.authStore),
      m_siteBaseURL(deps.siteBaseURL), m_partnerUID(std::move(partnerUID)),
      m_messages(new MessageListModel(this)),
      m_composer(new Composer({.trim = &trimBlanks,
                               .send = [this](QString body) { return deliverMessage(std::move(body)); },
                               .afterSent = {}},
                              this))
{
    // A completed mention comes back as the composer's text; the overlay's insert report is not used.
    m_composer->setMentions(new MentionAutocompleteModel(deps.client, deps.clock, deps.siteBaseURL));
}

ThreadViewModel::~ThreadViewModel()
{
    m_startUpToken.cancel();
    m_heartbeatToken.cancel();
}

void ThreadViewModel::setPartnerUID(const QString &uid)
{
    // Selecting the same partner again must not reload the thread or empty the composer.
    if (uid == m_partnerUID)
        return;
    m_partnerUID = uid;
    Q_EMIT partnerUIDChanged();
    // Before appear only the uid is stored; appear then starts with it.
    if (m_appeared)
        restart();
}

QString ThreadViewModel::partnerName() const
{
    if (!m_partner)
        return {};
    return m_partner->displayName.value_or(m_partner->handle.value_or(QStringLiteral("User")));
}

QUrl ThreadViewModel::partnerAvatar() const
{
    return m_partner ? avatarURL(m_partner->photoURL, m_siteBaseURL) : QUrl();
}

// Being online wins over a last-seen time; the text is empty while no partner is loaded or when
// neither is known.
QString ThreadViewModel::presenceText() const
{
    if (!m_partner)
        return {};
    if (m_partner->isOnline)
        return QStringLiteral("Online");
    if (m_partner->lastSeen)
        return QStringLiteral("Last seen ") + *m_partner->lastSeen;
    return {};
}

// Emits no signal itself; in loadThread a stateChanged follows each call.
void ThreadViewModel::setBlocked(bool blocked)
{
    m_amBlocked = blocked;
    m_composer->setAllowed(!blocked);
}

void ThreadViewModel::setEditText(const QString &text)
{
    if (text == m_editText)
        return;
    m_editText = text;
    Q_EMIT editorChanged();
}

QVariant ThreadViewModel::editingMessageIdValue() const
{
    // A double because QML numbers are doubles; an invalid QVariant means that no message is being
    // edited.
    return m_editingMessageId ? QVariant(double(*m_editingMessageId)) : QVariant();
}

void ThreadViewModel::appear()
{
    m_appeared = true;
    restart();
}

void ThreadViewModel::retire()
{
    // With the flag down, a later change of partner cannot start the thread again. Requests
    // already sent may still answer, and they find the object gone or their token cancelled.
    m_appeared = false;
    m_startUpToken.cancel();
    m_heartbeatToken.cancel();
    deleteLater();
}

void ThreadViewModel::restart()
{
    // The previous partner's start-up ends here, its reload loop with it.
    m_startUpToken.cancel();
    // A cancelled token stays cancelled, so each start-up needs a fresh one.
    m_startUpToken = CancelToken::create();
    m_tasks.start(startUp(m_startUpToken));
}

// The order matters: receipts are picked from the loaded messages, and the reload loop comes last
// because it runs until it is cancelled or gives up. A failed load does not stop the sequence, as
// loadThread handles its own errors; there are then no receipts to send and the loop tries again.
QCoro::Task<void> ThreadViewModel::startUp(CancelToken token)
{
    const QPointer<ThreadViewModel> self(this);
    co_await loadThread(token);
    if (!self || token.isCancelled())
        co_return;
    co_await sendReadReceipts(token);
    if (!self || token.isCancelled())
        co_return;
    startHeartbeat();
    co_await runRefreshLoop(token);
}

// Clears everything of the previous thread before the first wait, so its messages, partner or
// block state never show under the new partner, then fills it from the newest page.
QCoro::Task<void> ThreadViewModel::loadThread(CancelToken token)
{
    const QPointer<ThreadViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    m_heartbeatToken.cancel();
    // Voids an older-page load still running. That load then returns without clearing its own
    // flag, so the flag is reset here.
    ++m_loadGeneration;
    m_isLoadingEarlier = false;
    m_messages->setMessages({});
    setPartner(std::nullopt);
    setBlocked(false);
    m_hasMore = false;
    // A new thread's field starts empty; no mention is looked for in it.
    m_composer->reset();
    // The editor closes; its text and a running save stay as they are.
    m_editingMessageId.reset();
    Q_EMIT editorChanged();
    m_isLoading = true;
    Q_EMIT stateChanged();
    try {
        if (!client)
            throw CancelledError();
        auto request = client->get<ThreadResponse>(kThreadPath, {{"partner", m_partnerUID}}, true);
        const ThreadResponse response = co_await request;
        // A cancelled load returns with m_isLoading still set, because the start-up that replaced
        // it has its own load under way and will clear it.
        if (!self || token.isCancelled())
            co_return;
        m_messages->setMessages(displayOrder(response.messages));
        setPartner(response.partner);
        setBlocked(response.amIBlocked);
        m_hasMore = response.hasMore;
    } catch (...) {
        if (!self || token.isCancelled())
            co_return;
        qCDebug(lcScreens, "Thread: not loaded: %s",
                qUtf8Printable(errorDescription(std::current_exception())));
    }
    m_isLoading = false;
    Q_EMIT stateChanged();
}

// Collects the partner's unread messages and reports them in one request; with none, nothing is
// sent. After the wait it uses no member, so it needs no check that the model still exists.
QCoro::Task<void> ThreadViewModel::sendReadReceipts(CancelToken token)
{
    const QPointer<APIClient> client = m_client;
    MessageReadRequest receipt;
    for (const Message &m : messages())
        if (!m.isMine && !m.isRead)
            receipt.ids.append(m.id);
    if (receipt.ids.isEmpty() || !client)
        co_return;
    try {
        co_await client->post<GenericOKResponse>(QStringLiteral("messages/read.php"), receipt, true, token);
    } catch (...) {
        qCDebug(lcScreens, "Thread: read receipts not sent: %s",
                qUtf8Printable(errorDescription(std::current_exception())));
    }
}

void ThreadViewModel::startHeartbeat()
{
    // Keeps a second call from leaving two heartbeat loops running.
    m_heartbeatToken.cancel();
    m_heartbeatToken = CancelToken::create();
    m_tasks.start(heartbeatLoop(m_heartbeatToken));
}

// Beats first after one full interval, then once per interval plus the time of each request. A
// failed beat is logged and the loop goes on, with no limit on failures, unlike the reload loop.
// It ends when its token is cancelled, or when the model or the client is gone.
QCoro::Task<void> ThreadViewModel::heartbeatLoop(CancelToken token)
{
    const QPointer<ThreadViewModel> self(this);
    Clock *clock = m_clock;
    while (!token.isCancelled()) {
        co_await waitQuietly(clock, kHeartbeatInterval, token);
        if (!self || token.isCancelled())
            co_return;
        const QPointer<APIClient> client = m_client;
        if (!client)
            co_return;
        try {
            co_await client->post<GenericOKResponse>(QStringLiteral("messages/heartbeat.php"),
                                                     HeartbeatRequest{}, true, token);
        } catch (...) {
            qCDebug(lcScreens, "Thread: heartbeat failed: %s",
                    qUtf8Printable(errorDescription(std::current_exception())));
        }
        if (!self)
            co_return;
    }
}

// Reloads after each interval and gives up after kRefreshFailureLimit failures in a row. Any
// success starts the count again: fail, fail, success, fail counts 1, 2, 0, 1.
QCoro::Task<void> ThreadViewModel::runRefreshLoop(CancelToken token)
{
    const QPointer<ThreadViewModel> self(this);
    Clock *clock = m_clock;
    int failures = 0;
    while (!token.isCancelled()) {
        co_await waitQuietly(clock, kRefreshInterval, token);
        if (!self || token.isCancelled())
            co_return;
        const bool reloaded = co_await refreshThread(token);
        // Tested before counting, so a reload dropped by cancellation is not taken for a failure.
        if (!self || token.isCancelled())
            co_return;
        failures = reloaded ? 0 : failures + 1;
        if (failures >= kRefreshFailureLimit) {
            qCDebug(lcScreens, "Thread: reloads stopped after %d failures in a row", failures);
            co_return;
        }
    }
}

// Fetches the newest page and merges it; true only when it was applied. Errors end here as false,
// so callers need no handler of their own. The partner is compared as well as the token, because
// reactToMessage and saveEdit call it without the start-up's token.
QCoro::Task<bool> ThreadViewModel::refreshThread(CancelToken token)
{
    const QPointer<ThreadViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    const QString partner = m_partnerUID;
    if (!client)
        co_return false;
    try {
        auto request = client->get<ThreadResponse>(kThreadPath, {{"partner", partner}}, true);
        const ThreadResponse response = co_await request;
        if (!self || token.isCancelled() || partner != m_partnerUID)
            co_return false;
        applyPage(response);
        co_return true;
    } catch (...) {
        qCDebug(lcScreens, "Thread: reload failed: %s",
                qUtf8Printable(errorDescription(std::current_exception())));
    }
    co_return false;
}

// With 1 to 5 shown and a page of 4, 5, 6, the result is 1, 2, 3 from before and 4, 5, 6 from the
// page. A message inside the page's span that the site no longer lists disappears. An empty page
// empties the list.
void ThreadViewModel::applyPage(const ThreadResponse &response)
{
    // The newest page replaces its own span; older pages already loaded stay before it.
    const QList<Message> page = displayOrder(response.messages);
    QList<Message> merged;
    if (!page.isEmpty()) {
        QSet<qint64> ids;
        for (const Message &m : page)
            ids.insert(m.id);
        const qint64 oldest = page.first().id;
        for (const Message &m : messages())
            if (m.id < oldest && !ids.contains(m.id))
                merged.append(m);
    }
    merged.append(page);
    m_messages->setMessages(merged);
    setPartner(response.partner);
}

// Puts the page before the oldest shown message at the front of the list. It does nothing for an
// empty list, which has no id to page from, or while another such load runs.
QCoro::Task<void> ThreadViewModel::loadEarlierMessages()
{
    const QPointer<ThreadViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    if (messages().isEmpty() || m_isLoadingEarlier || !client)
        co_return;
    const quint64 generation = m_loadGeneration;
    m_isLoadingEarlier = true;
    const QueryItems query{{"partner", m_partnerUID}, {"before_id", QString::number(messages().first().id)}};
    try {
        auto request = client->get<ThreadResponse>(kThreadPath, query, true);
        const ThreadResponse response = co_await request;
        // Leaves m_isLoadingEarlier alone when superseded: loadThread has reset it, and a newer
        // load may have set it again.
        if (!self || generation != m_loadGeneration)
            co_return;
        // Compares with the list as it is now, since a reload may have changed it during the wait.
        // With 4, 5, 6 shown and a reply of 4, 3, 2, only 2 and 3 are added in front.
        QSet<qint64> shown;
        for (const Message &m : messages())
            shown.insert(m.id);
        QList<Message> merged;
        for (const Message &m : displayOrder(response.messages))
            if (!shown.contains(m.id))
                merged.append(m);
        merged.append(messages());
        m_messages->setMessages(merged);
        m_hasMore = response.hasMore;
        Q_EMIT stateChanged();
    } catch (...) {
        if (!self || generation != m_loadGeneration)
            co_return;
        qCDebug(lcScreens, "Thread: earlier messages not loaded: %s",
                qUtf8Printable(errorDescription(std::current_exception())));
    }
    m_isLoadingEarlier = false;
}

// The composer's send calls deliverMessage through the callback given in the constructor; the
// result decides what becomes of the text.
QCoro::Task<void> ThreadViewModel::sendMessage()
{
    if (m_client)
        co_await m_composer->send();
}

// An answer for a thread no longer shown changes nothing in the composer.
QCoro::Task<Composer::Outcome> ThreadViewModel::deliverMessage(QString body)
{
    const QPointer<ThreadViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    const QString partner = m_partnerUID;
    try {
        if (!client)
            throw CancelledError();
        // Asked for as raw JSON so that acceptedReply can look for a refusal before it reads the
        // message.
        auto request = client->post<QJsonValue>(QStringLiteral("messages/send.php"),
                                                SendMessageRequest{partner, body, std::nullopt}, true);
        const QJsonValue reply = co_await request;
        if (!self)
            co_return Composer::Outcome::Kept;
        const SentMessage sent = acceptedReply<SendMessageResponse>(reply, kSendFailed).message;
        if (partner != m_partnerUID)
            co_return Composer::Outcome::Kept;
        // A reload may have listed the message already; its copy stays.
        const bool listed = std::any_of(messages().begin(), messages().end(),
                                        [&](const Message &m) { return m.id == sent.id; });
        if (!listed) {
            // Shows the sent message at once instead of waiting for the next reload, which will
            // replace this row with the site's own copy. The status "sent" draws the plain check.
            Message message;
            message.id = sent.id;
            // The member may have signed out during the request; the sender is then empty, and
            // isMine still marks the message as own.
            message.senderUID = m_authStore && m_authStore->user() ? m_authStore->user()->uid : QString();
            message.body = sent.body;
            message.isMine = true;
            message.isRead = false;
            message.status = QStringLiteral("sent");
            message.createdAt = sent.createdAt;
            QList<Message> list = messages();
            list.append(message);
            m_messages->setMessages(list);
        }
        co_return Composer::Outcome::Sent;
    } catch (const DecodingError &error) {
        // A reply the app cannot read says nothing the member could act on.
        qCDebug(lcScreens, "Thread: the reply to a send did not decode: %s",
                qUtf8Printable(error.description()));
        if (!self || partner != m_partnerUID)
            co_return Composer::Outcome::Kept;
        // Thrown from inside a handler, so the catch-all below does not see it; it goes straight
        // to the composer.
        throw RefusedError(std::nullopt, kSendFailed);
    } catch (...) {
        // A failure for a thread that is no longer shown is dropped, so its error does not appear
        // under another partner.
        if (!self || partner != m_partnerUID)
            co_return Composer::Outcome::Kept;
        throw;
    }
}

// Changes nothing locally: after the site accepts, a reload brings the message's new reactions.
// Refusals and errors are only logged.
QCoro::Task<void> ThreadViewModel::reactToMessage(qint64 messageId, QString reaction)
{
    const QPointer<ThreadViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    const QString partner = m_partnerUID;
    try {
        auto request = client->post<GenericOKResponse>(QStringLiteral("messages/react.php"),
                                                       MessageReactRequest{messageId, reaction}, true);
        const GenericOKResponse response = co_await request;
        if (response.failed())
            throw RefusedError(response.error);
    } catch (...) {
        qCDebug(lcScreens, "Thread: reaction not sent: %s",
                qUtf8Printable(errorDescription(std::current_exception())));
        co_return;
    }
    // The reaction was sent in any case, but a reload for it is useless once another partner is
    // shown.
    if (!self || partner != m_partnerUID)
        co_return;
    co_await refreshThread();
}

// Sends the trimmed text of the editor; a blank one is not sent. On success the editor closes and
// the thread reloads; on failure the editor stays open with its text and the error shows at the
// composer. If the partner changed meanwhile, only the saving flag is touched.
QCoro::Task<void> ThreadViewModel::saveEdit(qint64 messageId)
{
    const QPointer<ThreadViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    const QString body = m_editText.trimmed();
    if (body.isEmpty() || !client)
        co_return;
    const QString partner = m_partnerUID;
    m_isSavingEdit = true;
    Q_EMIT editorChanged();
    m_composer->setErrorMessage(std::nullopt);
    try {
        auto request = client->post<GenericOKResponse>(QStringLiteral("messages/edit.php"),
                                                       EditMessageRequest{messageId, body}, true);
        const GenericOKResponse response = co_await request;
        if (!self)
            co_return;
        if (response.failed())
            throw RefusedError(response.error);
        if (partner == m_partnerUID) {
            setEditing(std::nullopt, QString());
            // refreshThread handles its own errors, so a failed reload is not reported as a failed
            // edit. The saving flag stays set until it ends.
            co_await refreshThread();
            if (!self)
                co_return;
        }
    } catch (...) {
        if (!self)
            co_return;
        if (partner == m_partnerUID)
            m_composer->setErrorMessage(errorDescription(std::current_exception()));
    }
    m_isSavingEdit = false;
    Q_EMIT editorChanged();
}

bool ThreadViewModel::canEditMessage(const Message &message) const
{
    // A time that cannot be read makes the message uneditable. The window is open-ended: at
    // exactly kEditWindowMs of age it has closed.
    const std::optional<QDateTime> created = parseMessageDate(message.createdAt);
    return created && created->msecsTo(m_clock->now()) < kEditWindowMs;
}

void ThreadViewModel::startEditing(const Message &message)
{
    setEditing(message.id, message.body);
}

std::optional<QDateTime> ThreadViewModel::parseMessageDate(QStringView text)
{
    return DateRules::parse(text);
}

void ThreadViewModel::back()
{
    // The messages model answers by clearing the selection, which in turn retires this thread.
    Q_EMIT backRequested();
}

void ThreadViewModel::loadMore()
{
    // Repeated calls are harmless, as loadEarlierMessages returns at once while one is running.
    m_tasks.start(loadEarlierMessages());
}

void ThreadViewModel::submit()
{
    if (m_composer->canSend())
        m_tasks.start(sendMessage());
}

void ThreadViewModel::react(int row, const QString &reaction)
{
    if (const Message *m = messageAt(row))
        m_tasks.start(reactToMessage(m->id, reaction));
}

bool ThreadViewModel::canEditMessageAt(int row) const
{
    const Message *m = messageAt(row);
    // Ownership is tested here and not in canEditMessage, which looks only at the message's age.
    return m && m->isMine && canEditMessage(*m);
}

void ThreadViewModel::copyMessageText(int row) const
{
    if (const Message *m = messageAt(row))
        Clipboard::copyText(m->body);
}

void ThreadViewModel::startEditingAt(int row)
{
    if (const Message *m = messageAt(row))
        startEditing(*m);
}

void ThreadViewModel::cancelEdit()
{
    setEditing(std::nullopt, QString());
}

void ThreadViewModel::save()
{
    // The id is passed along as a copy, so closing the editor during the save does not change
    // which message is saved.
    if (m_editingMessageId && canSaveEdit())
        m_tasks.start(saveEdit(*m_editingMessageId));
}

QList<ReactionChoice> ThreadViewModel::reactionChoices() const
{
    QList<ReactionChoice> choices;
    for (const ReactionKind &kind : ReactionKind::all())
        choices.append({.key = kind.key, .label = kind.menuLabel});
    return choices;
}

void ThreadViewModel::setPartner(const std::optional<ThreadPartner> &partner)
{
    m_partner = partner;
    Q_EMIT partnerChanged();
}

void ThreadViewModel::setEditing(std::optional<qint64> id, const QString &text)
{
    // Both fields change before the one signal, so a view never sees a new id with the old text.
    m_editingMessageId = id;
    m_editText = text;
    Q_EMIT editorChanged();
}

// The pointer holds only until the list is next replaced, so callers use it at once and keep no
// hold on it. A row out of range gives null.
const Message *ThreadViewModel::messageAt(int row) const
{
    return row >= 0 && row < messages().size() ? &messages().at(row) : nullptr;
}
