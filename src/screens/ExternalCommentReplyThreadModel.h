/*
 * Holds the state of one reply thread and declares the coroutines that load, post, edit and delete
 * its replies. The QML properties share the single changed signal, so one emission makes the view
 * read them all again. Opening, editing and cancelling are plain calls, while the four server
 * actions return tasks that the caller can await.
 */
#pragma once

#include "APIClient.h"
#include "ExternalCommentReply.h"

#include <QObject>
#include <QPointer>
#include <optional>
#include <qcorotask.h>
#include <qqmlintegration.h>

// The replies under one comment mirrored from the video platform or the social network: the
// open state, the list, the member's composer and the editing and deletion of own replies.
class ExternalCommentReplyThreadModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player page for each mirrored comment")
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isPostingReply READ isPostingReply NOTIFY changed)
    Q_PROPERTY(bool isSavingEdit READ isSavingEdit NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
public:
    ExternalCommentReplyThreadModel(APIClient *client, QString source, QString parentCommentId,
                                    int totalReplyCount, std::optional<QString> currentUserUID,
                                    QObject *parent = nullptr);

    bool isExpanded() const { return m_isExpanded; }
    bool isLoading() const { return m_isLoading; }
    bool isPostingReply() const { return m_isPostingReply; }
    bool isSavingEdit() const { return m_isSavingEdit; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    const QList<ExternalCommentReply> &replies() const { return m_replies; }
    std::optional<qint64> editingReplyId() const { return m_editingReplyId; }
    // The larger of the known total and the loaded list, so the count never falls below what is on
    // screen: a total of 5 with 2 replies loaded gives 5, and with 7 loaded gives 7.
    int shownCount() const { return std::max(m_totalReplyCount, int(m_replies.size())); }
    bool isOwn(const ExternalCommentReply &reply) const;

    QString replyText() const { return m_replyText; }
    void setReplyText(const QString &text);
    QString editText() const { return m_editText; }
    void setEditText(const QString &text);
    bool canSend() const;
    bool canSave() const;

    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void openForReply();
    void startEditing(const ExternalCommentReply &reply);
    Q_INVOKABLE void cancelEditing();

    QCoro::Task<void> loadReplies();
    QCoro::Task<void> postReply();
    QCoro::Task<void> saveEdit(qint64 replyId);
    QCoro::Task<void> deleteReply(qint64 replyId);

    QString authorName(const ExternalCommentReply &reply) const;
    std::optional<QString> timestamp(const ExternalCommentReply &reply) const;
    // A relative time for the site's three time forms; any other text as it stands.
    static QString timeText(const QString &stamp, const QDateTime &now);

Q_SIGNALS:
    void changed();

private:
    void fail(std::exception_ptr error);

    // Turns null by itself when the client is destroyed, so test it before each use, also after a
    // co_await.
    QPointer<APIClient> m_client;
    QString m_source;
    QString m_parentCommentId;
    int m_totalReplyCount;
    std::optional<QString> m_currentUserUID;

    bool m_isExpanded = false;
    QList<ExternalCommentReply> m_replies;
    bool m_isLoading = false;
    QString m_replyText;
    bool m_isPostingReply = false;
    // An id rather than a pointer into m_replies, so it stays meaningful when the list is
    // replaced.
    std::optional<qint64> m_editingReplyId;
    QString m_editText;
    bool m_isSavingEdit = false;
    std::optional<QString> m_errorMessage;

    // QML reads a plain string here, so no error and an empty error text look the same to the
    // view.
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
};
