#pragma once

#include "APIClient.h"
#include "Composer.h"
#include "ExternalCommentReply.h"
#include "ExternalCommentReplyListModel.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

// The replies under one comment mirrored from the video platform or the social network: the
// open state, the list, the member's composer and the editing and deletion of own replies.
class ExternalCommentReplyThreadModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player page for each mirrored comment")
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSavingEdit READ isSavingEdit NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    // The count button's text: the shown count and "reply" or "replies".
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool isSignedIn READ isSignedIn CONSTANT)
    Q_PROPERTY(ExternalCommentReplyListModel *rows READ rows CONSTANT)
    // The reply composer; its failures show in `errorMessage` with the thread's others.
    Q_PROPERTY(Composer *composer READ composer CONSTANT)
    Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // Null while no reply is edited.
    Q_PROPERTY(QVariant editingReplyId READ editingReplyIdValue NOTIFY changed) // null: none
public:
    // Relative picture paths resolve against `siteBaseURL`.
    ExternalCommentReplyThreadModel(APIClient *client, QString source, QString parentCommentId,
                                    int totalReplyCount, std::optional<QString> currentUserUID,
                                    QUrl siteBaseURL = {}, QObject *parent = nullptr);

    bool isExpanded() const { return m_isExpanded; }
    bool isLoading() const { return m_isLoading; }
    bool isSavingEdit() const { return m_isSavingEdit; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    const QList<ExternalCommentReply> &replies() const { return m_rows->replies(); }
    ExternalCommentReplyListModel *rows() const { return m_rows; }
    std::optional<qint64> editingReplyId() const { return m_editingReplyId; }
    int shownCount() const { return std::max(m_totalReplyCount, int(replies().size())); }
    QString countText() const;
    bool isSignedIn() const { return m_currentUserUID.has_value(); }
    bool isOwn(const ExternalCommentReply &reply) const;
    // The editor takes the place of this reply's row.
    bool isEditing(const ExternalCommentReply &reply) const;

    Composer *composer() const { return m_composer; }
    QString editText() const { return m_editText; }
    void setEditText(const QString &text);
    bool canSave() const;

    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void openForReply();
    void startEditing(const ExternalCommentReply &reply);
    Q_INVOKABLE void cancelEditing();

    // The view's actions; each starts its request only when its control would be enabled.
    Q_INVOKABLE void send();
    Q_INVOKABLE void save();
    Q_INVOKABLE void beginEditing(qint64 replyId);
    Q_INVOKABLE void remove(qint64 replyId);

    QCoro::Task<void> loadReplies();
    QCoro::Task<void> postReply();
    QCoro::Task<void> saveEdit(qint64 replyId);
    QCoro::Task<void> deleteReply(qint64 replyId);

    QString authorName(const ExternalCommentReply &reply) const;
    // "site" for a member's reply, else the thread's platform: "youtube" or "facebook".
    QString origin(const ExternalCommentReply &reply) const;
    QString badgeText(const ExternalCommentReply &reply) const;
    std::optional<QString> timestamp(const ExternalCommentReply &reply) const;
    // A relative time for the site's three time forms; any other text as it stands.
    static QString timeText(const QString &stamp, const QDateTime &now);

Q_SIGNALS:
    void changed();

private:
    void fail(std::exception_ptr error);
    QCoro::Task<Composer::Outcome> deliverReply(QString text);
    void setEditing(std::optional<qint64> replyId, const QString &text);
    QVariant editingReplyIdValue() const;

    QPointer<APIClient> m_client;
    QString m_source;
    QString m_parentCommentId;
    int m_totalReplyCount;
    std::optional<QString> m_currentUserUID;

    bool m_isExpanded = false;
    ExternalCommentReplyListModel *m_rows;
    bool m_isLoading = false;
    Composer *m_composer;
    std::optional<qint64> m_editingReplyId;
    QString m_editText;
    bool m_isSavingEdit = false;
    std::optional<QString> m_errorMessage;

    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    TaskKeeper m_tasks{this};
};
