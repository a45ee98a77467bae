#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "Composer.h"
#include "MentionAutocompleteModel.h"
#include "Message.h"
#include "MessageListModel.h"
#include "TaskKeeper.h"
#include "ThreadPartner.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class Clock;
struct ThreadResponse;

// A reaction the message menu offers: its key and menu label.
struct ReactionChoice
{
    Q_GADGET
    QML_VALUE_TYPE(reactionChoice)
    QML_UNCREATABLE("Made by the conversation model")
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
public:
    QString key;
    QString label;

    bool operator==(const ReactionChoice &) const = default;
};

// One open conversation: its messages with earlier pages on request, the partner's presence,
// the read receipts, heartbeat and reload loop that run while it is shown, and the composer,
// message actions and inline editor. Every reply is applied only to the thread of the partner
// it was asked for; the start-up of a new partner supersedes the loads of the previous one.
class ThreadViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the messages screen's model for the selected partner")
    Q_PROPERTY(QString partnerUID READ partnerUID NOTIFY partnerUIDChanged)
    Q_PROPERTY(MessageListModel *messages READ messageList CONSTANT)
    Q_PROPERTY(bool hasPartner READ hasPartner NOTIFY partnerChanged)
    Q_PROPERTY(QString partnerName READ partnerName NOTIFY partnerChanged)
    Q_PROPERTY(QUrl partnerAvatar READ partnerAvatar NOTIFY partnerChanged)
    Q_PROPERTY(bool partnerOnline READ partnerOnline NOTIFY partnerChanged)
    Q_PROPERTY(QString presenceText READ presenceText NOTIFY partnerChanged)
    Q_PROPERTY(bool amBlocked READ amBlocked NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // The message composer, with its mention suggestions; an edit's failure shows under it too.
    Q_PROPERTY(Composer *composer READ composer CONSTANT)
    Q_PROPERTY(QVariant editingMessageId READ editingMessageIdValue NOTIFY editorChanged) // null: none
    Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY editorChanged)
    Q_PROPERTY(bool isSavingEdit READ isSavingEdit NOTIFY editorChanged)
    Q_PROPERTY(bool canSaveEdit READ canSaveEdit NOTIFY editorChanged)
public:
    struct Dependencies
    {
        APIClient *client = nullptr;
        Clock *clock = nullptr;
        AuthStore *authStore = nullptr;
        QUrl siteBaseURL;
    };
    static constexpr std::chrono::seconds kRefreshInterval{15};
    static constexpr std::chrono::seconds kHeartbeatInterval{60};
    static constexpr int kRefreshFailureLimit = 5;
    static constexpr qint64 kEditWindowMs = 900 * 1000;

    ThreadViewModel(const Dependencies &deps, QString partnerUID, QObject *parent = nullptr);
    ~ThreadViewModel() override;

    QString partnerUID() const { return m_partnerUID; }
    // Another partner in the same pane: the start-up runs again for them.
    void setPartnerUID(const QString &uid);

    MessageListModel *messageList() const { return m_messages; }
    const QList<Message> &messages() const { return m_messages->messages(); }
    const std::optional<ThreadPartner> &partner() const { return m_partner; }
    bool hasPartner() const { return m_partner.has_value(); }
    QString partnerName() const;
    QUrl partnerAvatar() const;
    bool partnerOnline() const { return m_partner && m_partner->isOnline; }
    QString presenceText() const;
    bool amBlocked() const { return m_amBlocked; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingEarlier() const { return m_isLoadingEarlier; }

    // Nothing is sent to a member who has blocked the writer.
    Composer *composer() const { return m_composer; }
    std::optional<qint64> editingMessageId() const { return m_editingMessageId; }
    QString editText() const { return m_editText; }
    void setEditText(const QString &text);
    bool isSavingEdit() const { return m_isSavingEdit; }
    bool canSaveEdit() const { return !m_editText.trimmed().isEmpty() && !m_isSavingEdit; }

    // The view came on screen: load, read receipts, heartbeat, then the reload loop.
    void appear();
    // The view is gone: its loops stop and the model deletes itself; started sends, edits and
    // reactions end without touching it.
    void retire();

    QCoro::Task<void> loadThread(CancelToken token);
    QCoro::Task<void> sendReadReceipts(CancelToken token);
    void startHeartbeat();
    QCoro::Task<void> runRefreshLoop(CancelToken token);
    // The newest page again, keeping older pages already loaded; false when it failed.
    QCoro::Task<bool> refreshThread(CancelToken token = {});
    QCoro::Task<void> loadEarlierMessages();
    QCoro::Task<void> sendMessage();
    QCoro::Task<void> reactToMessage(qint64 messageId, QString reaction);
    QCoro::Task<void> saveEdit(qint64 messageId);
    bool canEditMessage(const Message &message) const;
    void startEditing(const Message &message);
    static std::optional<QDateTime> parseMessageDate(QStringView text);

    // The view's actions; a row is an index into the messages.
    Q_INVOKABLE void back();
    // The messages before the earliest shown.
    Q_INVOKABLE void loadMore();
    // The send button and Return: a send starts only when there is text and none is running.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void react(int row, const QString &reaction);
    Q_INVOKABLE bool canEditMessageAt(int row) const;
    Q_INVOKABLE void copyMessageText(int row) const;
    Q_INVOKABLE void startEditingAt(int row);
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void save();
    // The reactions offered for the partner's messages, in menu order: {key, label}.
    Q_INVOKABLE QList<ReactionChoice> reactionChoices() const;

Q_SIGNALS:
    void partnerUIDChanged();
    void partnerChanged();
    void stateChanged();
    void editorChanged();
    void backRequested();

private:
    QCoro::Task<void> startUp(CancelToken token);
    QCoro::Task<void> heartbeatLoop(CancelToken token);
    void restart();
    void applyPage(const ThreadResponse &response);
    void setPartner(const std::optional<ThreadPartner> &partner);
    QCoro::Task<Composer::Outcome> deliverMessage(QString body);
    void setBlocked(bool blocked);
    void setEditing(std::optional<qint64> id, const QString &text);
    const Message *messageAt(int row) const;
    QVariant editingMessageIdValue() const;

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QPointer<AuthStore> m_authStore;
    QUrl m_siteBaseURL;
    QString m_partnerUID;
    MessageListModel *m_messages;
    Composer *m_composer;

    std::optional<ThreadPartner> m_partner;
    bool m_amBlocked = false;
    bool m_hasMore = false;
    bool m_isLoading = false;
    bool m_isLoadingEarlier = false;
    std::optional<qint64> m_editingMessageId;
    QString m_editText;
    bool m_isSavingEdit = false;

    bool m_appeared = false;
    CancelToken m_startUpToken;
    CancelToken m_heartbeatToken;
    // Bumped by every first load: an older page asked for before it applies nothing.
    quint64 m_loadGeneration = 0;
    TaskKeeper m_tasks{this};
};
