/*
 * Runs the messages screen: it loads and reloads the conversation list, sends row actions,
 * searches members for a new conversation and owns the open thread's model. Work runs as
 * coroutines kept by m_tasks, and each that touches the model after a wait first checks that it
 * still exists. Cancel tokens end the reload loop and the search delay, while m_loadGeneration
 * voids list loads begun for an earlier member. The selection lives in the ContentViewModel; its
 * change signal comes back here and updateThread creates, redirects or retires the thread to
 * match.
 */
#include "MessagesViewModel.h"

#include "ArchiveConversationRequest.h"
#include "AuthStore.h"
#include "BlockUserRequest.h"
#include "Clock.h"
#include "ContentViewModel.h"
#include "ConversationsResponse.h"
#include "GenericOKResponse.h"
#include "MessageMarks.h"
#include "QuietWait.h"
#include "ScreensLogging.h"
#include "TextTrim.h"

namespace {

std::optional<QString> memberUID(const AuthStore *store)
{
    // No store and no signed-in user both count as no member, which lets memberChanged compare
    // plain optionals.
    if (!store || !store->user())
        return std::nullopt;
    return store->user()->uid;
}

} // namespace

QCoro::Task<GenericOKResponse> MessagesViewModel::rowActionRequest(APIClient &client, RowAction action,
                                                                   const QString &partnerUID)
{
    // The return after the switch serves remove, so the function returns a request on every path.
    switch (action) {
    case RowAction::archive:
        return client.post<GenericOKResponse>(QStringLiteral("messages/archive.php"),
                                              ArchiveConversationRequest{partnerUID}, true);
    case RowAction::block:
        return client.post<GenericOKResponse>(QStringLiteral("messages/block.php"),
                                              BlockUserRequest{partnerUID}, true);
    case RowAction::remove:
        break;
    }
    return client.del<GenericOKResponse>(QStringLiteral("messages/delete-conversation.php"),
                                         {{"partner_uid", partnerUID}}, true);
}

// The member's uid is recorded at construction, so that a later userChanged for the same member is
// not taken for a change of member. The selection's signal is relayed before the thread is brought
// in line with it.
MessagesViewModel::MessagesViewModel(const Dependencies &deps, QObject *parent)
    : QObject(parent), m_client(deps.client), m_clock(deps.clock), m_authStore(deps.authStore),
      m_content(deps.content), m_siteBaseURL(deps.siteBaseURL),
      m_conversations(new ConversationListModel(deps.siteBaseURL, this)),
      m_memberUID(memberUID(deps.authStore))
{
    if (deps.authStore)
        connect(deps.authStore, &AuthStore::userChanged, this, &MessagesViewModel::memberChanged);
    if (deps.content)
        connect(deps.content, &ContentViewModel::selectedThreadPartnerChanged, this, [this] {
            Q_EMIT selectedPartnerChanged();
            updateThread();
        });
}

MessagesViewModel::~MessagesViewModel()
{
    // Ends pending waits; the coroutines then find their QPointer null or their token cancelled
    // and return without using the model.
    m_refreshToken.cancel();
    m_searchToken.cancel();
}

bool MessagesViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

void MessagesViewModel::setMessageTab(int tab)
{
    // Tabs run from active (0) to blocked (2); -1 or 3 is ignored, as is the current tab, which
    // would only cause a needless signal.
    if (tab == m_messageTab || tab < active || tab > blocked)
        return;
    m_messageTab = tab;
    Q_EMIT messageTabChanged();
}

QStringList MessagesViewModel::tabLabels() const
{
    // The order must follow the MessageTab enum, since a label's position is its tab number.
    return {QStringLiteral("Active"), QStringLiteral("Archived"), QStringLiteral("Blocked")};
}

std::optional<QString> MessagesViewModel::selectedPartner() const
{
    return m_content ? m_content->selectedThreadPartner() : std::nullopt;
}

void MessagesViewModel::setSelectedPartner(const std::optional<QString> &uid)
{
    // Only the navigation state is written; the thread follows through its change signal. No
    // partner is passed on as an empty string.
    if (m_content)
        m_content->setSelectedThreadPartnerText(uid.value_or(QString()));
}

void MessagesViewModel::setSelectedPartnerText(const QString &uid)
{
    // QML has no optional here, so an empty string stands for no partner, the inverse of
    // selectedPartnerText.
    setSelectedPartner(uid.isEmpty() ? std::nullopt : std::optional<QString>(uid));
}

void MessagesViewModel::setShowNewMessage(bool show)
{
    if (show == m_showNewMessage)
        return;
    m_showNewMessage = show;
    Q_EMIT newMessageChanged();
}

void MessagesViewModel::setNewMessageQuery(const QString &query)
{
    if (query == m_newMessageQuery)
        return;
    m_newMessageQuery = query;
    Q_EMIT newMessageChanged();
    // The text is kept either way, but a search starts only while the sheet is shown.
    if (m_showNewMessage)
        queryChanged(query);
}

// The name falls back to the handle only when there is no display name at all; an empty one is
// used as it is. With handle "ann" and no name, the row shows "ann" and "@ann".
QList<NewMessageResultRow> MessagesViewModel::newMessageResultRows() const
{
    QList<NewMessageResultRow> rows;
    for (const MentionSuggestion &member : m_newMessageResults) {
        const QUrl avatar = avatarURL(member.photoUrl, m_siteBaseURL);
        rows.append({.uid = member.uid,
                     .name = member.displayName.value_or(member.handle),
                     .handleText = QStringLiteral("@") + member.handle,
                     .avatar = avatar});
    }
    return rows;
}

void MessagesViewModel::appear()
{
    // Must be set before updateThread, which opens a thread only for a shown screen.
    m_appeared = true;
    updateThread();
    m_tasks.start(appearance());
}

void MessagesViewModel::retire()
{
    // The flag drops first, so updateThread sees a hidden screen and retires the thread, and a
    // first load still running does not start the reload loop. Deletion is left to the event loop,
    // so callers up the stack can still return through this object.
    m_appeared = false;
    stopRefresh();
    updateThread();
    deleteLater();
}

QCoro::Task<void> MessagesViewModel::appearance()
{
    if (!isSignedIn())
        co_return;
    const QPointer<MessagesViewModel> self(this);
    co_await loadConversations();
    // The screen may have been retired while the list loaded; starting the loop then would reload
    // for nobody.
    if (!self || !m_appeared)
        co_return;
    startRefresh();
}

// Loads the whole list and replaces the shown one. A failure is only logged and the old rows stay,
// so a brief outage does not empty the screen.
QCoro::Task<void> MessagesViewModel::loadConversations()
{
    const QPointer<MessagesViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    const quint64 generation = m_loadGeneration;
    // The test for self comes first, because reading m_loadGeneration needs a living model.
    const auto superseded = [&] { return !self || generation != m_loadGeneration; };
    m_isLoading = true;
    Q_EMIT stateChanged();
    try {
        if (!client)
            throw CancelledError();
        auto request =
            client->get<ConversationsResponse>(QStringLiteral("messages/conversations.php"), {}, true);
        const ConversationsResponse response = co_await request;
        // A superseded load leaves even m_isLoading alone: memberChanged has already reset it, and
        // it may by now belong to a newer load.
        if (superseded())
            co_return;
        m_conversations->setConversations(response.conversations);
    } catch (...) {
        if (superseded())
            co_return;
        qCDebug(lcScreens, "Messages: conversations not loaded: %s",
                qUtf8Printable(errorDescription(std::current_exception())));
    }
    m_isLoading = false;
    Q_EMIT stateChanged();
}

void MessagesViewModel::startRefresh()
{
    // Cancelling the old token first keeps a second call from leaving two loops running.
    m_refreshToken.cancel();
    m_refreshToken = CancelToken::create();
    m_tasks.start(refreshLoop(m_refreshToken));
}

void MessagesViewModel::stopRefresh()
{
    m_refreshToken.cancel();
}

// Takes its token by value, since startRefresh puts another in the member. It waits before loading
// because appearance has just loaded the list. The wait starts anew after each load, so with loads
// of 2 s a reload begins every 17 s, and this loop's loads never overlap each other.
QCoro::Task<void> MessagesViewModel::refreshLoop(CancelToken token)
{
    const QPointer<MessagesViewModel> self(this);
    Clock *clock = m_clock;
    while (!token.isCancelled()) {
        co_await waitQuietly(clock, kRefreshInterval, token);
        if (!self || token.isCancelled())
            co_return;
        co_await loadConversations();
        if (!self)
            co_return;
    }
}

QCoro::Task<void> MessagesViewModel::archiveConversation(Conversation conversation)
{
    return runRowAction(RowAction::archive, conversation.partnerUID);
}

QCoro::Task<void> MessagesViewModel::blockPartner(Conversation conversation)
{
    return runRowAction(RowAction::block, conversation.partnerUID);
}

QCoro::Task<void> MessagesViewModel::deleteConversation(Conversation conversation)
{
    return runRowAction(RowAction::remove, conversation.partnerUID);
}

// Sends one row action and drops the row only once the site has accepted it; a refusal or an error
// is logged and leaves the list as it was. The uid is held by value because the row it came from
// may be gone when the answer arrives.
QCoro::Task<void> MessagesViewModel::runRowAction(RowAction action, QString partnerUID)
{
    const QPointer<MessagesViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    try {
        auto request = rowActionRequest(*client, action, partnerUID);
        const GenericOKResponse response = co_await request;
        if (response.failed()) {
            qCDebug(lcScreens, "Messages: the site refused the change: %s",
                    qUtf8Printable(response.error.value_or(QString())));
            co_return;
        }
    } catch (...) {
        qCDebug(lcScreens, "Messages: conversation not changed: %s",
                qUtf8Printable(errorDescription(std::current_exception())));
        co_return;
    }
    // Checked only here, as nothing before it uses the model after the wait.
    if (self)
        removePartner(partnerUID);
}

// Filters the list as it is now, not as it was when the action began, so a reload in between is
// kept. If the removed partner's thread is open, clearing the selection closes it.
void MessagesViewModel::removePartner(const QString &partnerUID)
{
    QList<Conversation> kept;
    for (const Conversation &c : conversations())
        if (c.partnerUID != partnerUID)
            kept.append(c);
    m_conversations->setConversations(kept);
    if (selectedPartner() == partnerUID)
        setSelectedPartner(std::nullopt);
}

// The pointer leads into the model's list and holds only until that list is next replaced, so
// callers copy the conversation or its uid before any wait. An out-of-range row gives null, and
// the row actions then do nothing.
const Conversation *MessagesViewModel::conversationAt(int row) const
{
    return row >= 0 && row < conversations().size() ? &conversations().at(row) : nullptr;
}

void MessagesViewModel::archiveAt(int row)
{
    if (const Conversation *c = conversationAt(row))
        m_tasks.start(archiveConversation(*c));
}

void MessagesViewModel::blockAt(int row)
{
    if (const Conversation *c = conversationAt(row))
        m_tasks.start(blockPartner(*c));
}

void MessagesViewModel::deleteAt(int row)
{
    if (const Conversation *c = conversationAt(row))
        m_tasks.start(deleteConversation(*c));
}

// Each change cancels the wait before it, so only a pause in typing leads to a search. With
// changes at 0 and 200 ms, the first wait is cut short and one search starts at about 500 ms. A
// blank text clears the results at once.
void MessagesViewModel::queryChanged(const QString &query)
{
    m_searchToken.cancel();
    const QString trimmed = trimKeepingLineBreaks(query);
    if (trimmed.isEmpty()) {
        setResults({});
        return;
    }
    m_searchToken = CancelToken::create();
    m_tasks.start(debounceThenSearch(m_searchToken, trimmed));
}

QCoro::Task<void> MessagesViewModel::debounceThenSearch(CancelToken token, QString trimmedQuery)
{
    const QPointer<MessagesViewModel> self(this);
    Clock *clock = m_clock;
    co_await waitQuietly(clock, kSearchDebounce, token);
    if (!self || token.isCancelled())
        co_return;
    co_await searchUsers(trimmedQuery);
}

// A failed search leaves results empty and so clears the rows, but only if the text still matches.
// A reply for "an" is dropped once the field holds "ann", while "ann " still accepts the reply for
// "ann" because both sides are trimmed.
QCoro::Task<void> MessagesViewModel::searchUsers(QString trimmedQuery)
{
    const QPointer<MessagesViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    // A reply for a text the member has since changed is stale, whatever it says.
    const auto current = [&] { return self && trimKeepingLineBreaks(m_newMessageQuery) == trimmedQuery; };
    QList<MentionSuggestion> results;
    try {
        if (!client)
            throw CancelledError();
        auto request = client->get<MentionSearchResponse>(QStringLiteral("vazavar/mention-search.php"),
                                                          {{"q", trimmedQuery}}, true);
        results = (co_await request).users;
    } catch (...) {
        qCDebug(lcScreens, "Messages: member search failed: %s",
                qUtf8Printable(errorDescription(std::current_exception())));
    }
    if (current())
        setResults(results);
}

void MessagesViewModel::setResults(const QList<MentionSuggestion> &results)
{
    m_newMessageResults = results;
    Q_EMIT newMessageChanged();
}

void MessagesViewModel::startConversation(int resultRow)
{
    if (resultRow < 0 || resultRow >= m_newMessageResults.size())
        return;
    // The uid is copied out before the selection changes and the results are cleared. Emptying the
    // query also makes a search still running stale.
    const QString uid = m_newMessageResults.at(resultRow).uid;
    setSelectedPartner(uid);
    m_showNewMessage = false;
    m_newMessageQuery.clear();
    m_newMessageResults.clear();
    Q_EMIT newMessageChanged();
}

// Reacts to every userChanged but clears only when the member really differs. From "a" to "b", or
// to signed out, the list and selection go; from nobody to "a" there is nothing to clear; from "a"
// to "a" it stops after the signal.
void MessagesViewModel::memberChanged()
{
    const std::optional<QString> uid = memberUID(m_authStore);
    Q_EMIT signedInChanged();
    if (uid == m_memberUID)
        return;
    const bool hadMember = m_memberUID.has_value();
    m_memberUID = uid;
    if (hadMember) {
        // The previous member's list and thread go; a load of theirs still running applies nothing.
        ++m_loadGeneration;
        m_conversations->setConversations({});
        m_isLoading = false;
        Q_EMIT stateChanged();
        setSelectedPartner(std::nullopt);
    }
    // Needed even without a change of selection, since signing in can make an already selected
    // partner's thread showable.
    updateThread();
}

// Brings the thread in line with three conditions: screen shown, member signed in, partner
// selected. An existing thread is pointed at the new partner rather than rebuilt, so threadChanged
// is emitted only when a thread appears or goes.
void MessagesViewModel::updateThread()
{
    const std::optional<QString> partner = selectedPartner();
    const bool shown = m_appeared && isSignedIn() && partner;
    if (shown && m_thread) {
        m_thread->setPartnerUID(*partner);
        return;
    }
    if (shown) {
        m_thread = new ThreadViewModel({m_client, m_clock, m_authStore, m_siteBaseURL}, *partner, this);
        connect(m_thread, &ThreadViewModel::backRequested, this,
                [this] { setSelectedPartner(std::nullopt); });
        m_thread->appear();
        Q_EMIT threadChanged();
    } else if (m_thread) {
        ThreadViewModel *gone = m_thread;
        // The pointer is cleared and announced before the thread retires, so views let go of it
        // while it still exists.
        m_thread = nullptr;
        Q_EMIT threadChanged();
        gone->retire();
    }
}
