#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "Conversation.h"
#include "ConversationListModel.h"
#include "GenericOKResponse.h"
#include "MentionSuggestion.h"
#include "TaskKeeper.h"
#include "ThreadViewModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class Clock;
class ContentViewModel;

// A member found for a new conversation.
struct NewMessageResultRow
{
    Q_GADGET
    QML_VALUE_TYPE(newMessageResultRow)
    QML_UNCREATABLE("Made by the messages model")
    Q_PROPERTY(QString uid MEMBER uid CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString handleText MEMBER handleText CONSTANT)
    Q_PROPERTY(QUrl avatar MEMBER avatar CONSTANT)
public:
    QString uid;
    QString name;
    QString handleText; // with its "@"
    QUrl avatar;        // empty: the placeholder

    bool operator==(const NewMessageResultRow &) const = default;
};

// The Messages tab: the member's conversations, reloaded every 15 s while the screen is shown,
// their row actions, the thread of the selected partner and the new-message sheet. The selected
// partner is the navigation state's own, read and written through `selectedPartner`.
class MessagesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each messages screen")
    Q_PROPERTY(ConversationListModel *conversations READ conversationList CONSTANT)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(int messageTab READ messageTab WRITE setMessageTab NOTIFY messageTabChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(QString selectedPartner READ selectedPartnerText WRITE setSelectedPartnerText NOTIFY
                   selectedPartnerChanged)
    Q_PROPERTY(ThreadViewModel *thread READ thread NOTIFY threadChanged)
    Q_PROPERTY(bool showNewMessage READ showNewMessage WRITE setShowNewMessage NOTIFY newMessageChanged)
    Q_PROPERTY(QString newMessageQuery READ newMessageQuery WRITE setNewMessageQuery NOTIFY newMessageChanged)
    Q_PROPERTY(
        QList<NewMessageResultRow> newMessageResults READ newMessageResultRows NOTIFY newMessageChanged)
public:
    enum MessageTab { active, archived, blocked };
    Q_ENUM(MessageTab)
    struct Dependencies
    {
        APIClient *client = nullptr;
        Clock *clock = nullptr;
        AuthStore *authStore = nullptr;
        ContentViewModel *content = nullptr; // holds the selected partner
        QUrl siteBaseURL;
    };
    static constexpr std::chrono::seconds kRefreshInterval{15};
    static constexpr std::chrono::milliseconds kSearchDebounce{300};

    explicit MessagesViewModel(const Dependencies &deps, QObject *parent = nullptr);
    ~MessagesViewModel() override;

    ConversationListModel *conversationList() const { return m_conversations; }
    const QList<Conversation> &conversations() const { return m_conversations->conversations(); }
    bool isSignedIn() const;
    bool isLoading() const { return m_isLoading; }
    int messageTab() const { return m_messageTab; }
    void setMessageTab(int tab);
    QStringList tabLabels() const;
    std::optional<QString> selectedPartner() const;
    void setSelectedPartner(const std::optional<QString> &uid);
    ThreadViewModel *thread() const { return m_thread; }
    bool showNewMessage() const { return m_showNewMessage; }
    void setShowNewMessage(bool show);
    QString newMessageQuery() const { return m_newMessageQuery; }
    void setNewMessageQuery(const QString &query);
    const QList<MentionSuggestion> &newMessageResults() const { return m_newMessageResults; }
    // The results as the sheet's rows draw them: uid, name, "@" handle and picture address.
    QList<NewMessageResultRow> newMessageResultRows() const;

    // The view was shown: when a member is signed in, the list and then its reload loop.
    Q_INVOKABLE void appear();
    // The view is gone: the reload loop and the thread stop, and the model deletes itself;
    // started row actions and searches end without touching it.
    void retire();

    QCoro::Task<void> loadConversations();
    void startRefresh();
    void stopRefresh();
    QCoro::Task<void> archiveConversation(Conversation conversation);
    QCoro::Task<void> blockPartner(Conversation conversation);
    QCoro::Task<void> deleteConversation(Conversation conversation);
    QCoro::Task<void> searchUsers(QString trimmedQuery);

    // The row menu and the sheet, by row.
    Q_INVOKABLE void archiveAt(int row);
    Q_INVOKABLE void blockAt(int row);
    Q_INVOKABLE void deleteAt(int row);
    Q_INVOKABLE void startConversation(int resultRow);

Q_SIGNALS:
    void signedInChanged();
    void stateChanged();
    void messageTabChanged();
    void selectedPartnerChanged();
    void threadChanged();
    void newMessageChanged();

private:
    enum class RowAction { archive, block, remove };
    QCoro::Task<void> appearance();
    QCoro::Task<void> refreshLoop(CancelToken token);
    QCoro::Task<void> runRowAction(RowAction action, QString partnerUID);
    static QCoro::Task<GenericOKResponse> rowActionRequest(APIClient &client, RowAction action,
                                                           const QString &partnerUID);
    QCoro::Task<void> debounceThenSearch(CancelToken token, QString trimmedQuery);
    void queryChanged(const QString &query);
    void memberChanged();
    void updateThread();
    void removePartner(const QString &partnerUID);
    void setResults(const QList<MentionSuggestion> &results);
    const Conversation *conversationAt(int row) const;
    QString selectedPartnerText() const { return selectedPartner().value_or(QString()); }
    void setSelectedPartnerText(const QString &uid);

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QPointer<AuthStore> m_authStore;
    QPointer<ContentViewModel> m_content;
    QUrl m_siteBaseURL;
    ConversationListModel *m_conversations;
    ThreadViewModel *m_thread = nullptr;

    bool m_isLoading = false;
    int m_messageTab = active;
    bool m_showNewMessage = false;
    QString m_newMessageQuery;
    QList<MentionSuggestion> m_newMessageResults;

    bool m_appeared = false;
    std::optional<QString> m_memberUID;
    CancelToken m_refreshToken;
    CancelToken m_searchToken;
    // Bumped by a change of member: a list asked for before it applies nothing.
    quint64 m_loadGeneration = 0;
    TaskKeeper m_tasks{this};
};
