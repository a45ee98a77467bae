#pragma once

#include "APIClient.h"
#include "AuthStore.h"
#include "Composer.h"
#include "PageComment.h"
#include "PageCommentListModel.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

// The comments under a band or guest page: the page's list, one level of replies, the
// member's composer (one text shared by the top-level and the reply composer) and the deletion
// of own comments. Keyed by the page id: a new page reloads, keeps the comments shown until the
// new ones arrive, and closes the reply composer; a reply for another page applies nothing.
// Failures are silent: a failed load keeps the list, a failed post keeps the text, a failed
// delete reloads. Posts and deletes run to their end after the section has gone and then
// write nothing.
class PageCommentsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each comment section")
    Q_PROPERTY(QString pageType READ pageType CONSTANT)
    // A double for QML, which has no 64-bit integer; 0 is no page yet.
    Q_PROPERTY(double pageId READ pageIdValue WRITE setPageIdValue NOTIFY pageIdChanged)
    Q_PROPERTY(PageCommentListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool hasComments READ hasComments NOTIFY commentsChanged)
    // The header's count, empty when the site counts none.
    Q_PROPERTY(QString totalText READ totalText NOTIFY commentsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY memberChanged)
    Q_PROPERTY(Composer *composer READ composer CONSTANT)
public:
    static constexpr int kLimit = 100;

    PageCommentsViewModel(APIClient *client, AuthStore *authStore, QString pageType,
                          QObject *parent = nullptr);

    QString pageType() const { return m_pageType; }
    qint64 pageId() const { return m_pageId; }
    void setPageId(qint64 pageId);
    double pageIdValue() const { return double(m_pageId); }
    void setPageIdValue(double pageId) { setPageId(qint64(pageId)); }

    const QList<PageComment> &comments() const { return m_comments; }
    qint64 total() const { return m_total; }
    QList<PageComment> topLevelComments() const;
    QList<PageComment> replies(qint64 parentId) const;
    PageCommentListModel *rows() const { return m_rows; }
    bool hasComments() const { return !m_comments.isEmpty(); }
    QString totalText() const;
    bool isLoading() const { return m_isLoading; }

    bool isSignedIn() const;
    // Exactly the signed-in member's uid.
    bool isOwn(const PageComment &comment) const;

    // One text shared by the top-level and the reply composer.
    Composer *composer() const { return m_composer; }
    std::optional<qint64> replyingTo() const { return m_replyingTo; }

    // The section came on screen: its page's comments.
    Q_INVOKABLE void appear();
    // "Reply" or "Cancel" under a top-level comment; the text stays.
    Q_INVOKABLE void toggleReply(double commentId);
    // A composer's send: the reply composer gives its comment's id, the top-level one none.
    Q_INVOKABLE void send();
    Q_INVOKABLE void sendReply(double parentId);
    // "Delete" on one of the member's own comments.
    Q_INVOKABLE void remove(double commentId);

    QCoro::Task<void> loadComments();
    QCoro::Task<void> postComment(std::optional<qint64> parentId);
    QCoro::Task<void> deleteComment(qint64 commentId);

Q_SIGNALS:
    void pageIdChanged();
    void commentsChanged();
    void loadingChanged();
    void memberChanged();

private:
    void setComments(QList<PageComment> comments, qint64 total);
    void setLoading(bool loading);
    void setReplyingTo(std::optional<qint64> commentId);
    void onMemberChanged();
    void updateRowActions();
    QCoro::Task<Composer::Outcome> deliverComment(QString body);
    QCoro::Task<void> reloadAfterPost();

    QPointer<APIClient> m_client;
    QPointer<AuthStore> m_authStore;
    QString m_pageType;
    qint64 m_pageId = 0;
    bool m_shown = false;
    // Bumped by a page change: what was sent for the page before applies nothing.
    quint64 m_pageGeneration = 0;
    // Bumped by every load: only the latest one applies.
    quint64 m_loadGeneration = 0;

    QList<PageComment> m_comments;
    qint64 m_total = 0;
    // The page whose comments are shown.
    qint64 m_shownPageId = 0;
    PageCommentListModel *m_rows;
    bool m_isLoading = false;
    std::optional<qint64> m_replyingTo;
    Composer *m_composer;
    // What the running post answers, and the page it was sent for.
    std::optional<qint64> m_postParentId;
    quint64 m_postPageGeneration = 0;
    TaskKeeper m_tasks{this};
};
