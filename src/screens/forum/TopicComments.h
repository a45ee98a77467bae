#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "Composer.h"
#include "TaskKeeper.h"
#include "TopicCommentListModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class Clock;

// The comment section of a topic page: the loaded comments and their paging, the composer, the
// inline editor and each comment's actions. The page hands it the member's sign-in and starts
// its first page with the page's own loads; a superseded or cancelled load applies nothing.
// The member's fetch on the page, a further comment page or the page's "Retry", is one line
// kept here: starting one cancels the one before. Clicks that send something run to their end
// after the page has gone and then write nothing.
class TopicComments : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a topic page")
    Q_PROPERTY(TopicCommentListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY stateChanged)
    Q_PROPERTY(int pages READ pages NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY stateChanged)

    // The comment composer, with its mention suggestions; an edit's failure shows under it too.
    Q_PROPERTY(Composer *composer READ composer CONSTANT)
    Q_PROPERTY(QVariant editingCommentId READ editingCommentIdValue NOTIFY editorChanged) // null: none
    Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY editorChanged)

public:
    static constexpr int kPageSize = 20;

    struct Dependencies
    {
        APIClient *client = nullptr;
        Clock *clock = nullptr; // required: the mention search's pause
        QUrl siteBaseURL;       // origin, no trailing "/"
    };

    TopicComments(const Dependencies &dependencies, qint64 topicId, QObject *parent = nullptr);

    TopicCommentListModel *rows() const { return m_rows; }
    int page() const { return m_page; }
    int pages() const { return m_pages; }
    bool isLoading() const { return m_isLoading; }
    bool hasMore() const { return m_page < m_pages; }
    bool hasRows() const { return m_rows->rowCount() > 0; }

    Composer *composer() const { return m_composer; }
    std::optional<qint64> editingCommentId() const { return m_editingCommentId; }
    QString editText() const { return m_editText; }
    void setEditText(const QString &text);

    // The signed-in member's id, none when nobody is signed in: only a member reacts, and a
    // member's own comments are theirs to edit and delete.
    void setMember(const std::optional<QString> &uid);
    bool isSignedIn() const { return m_isSignedIn; }

    // A new member's fetch on the page: the one before is cancelled.
    CancelToken startFetch();
    // The page left the screen: the member's fetch applies nothing more.
    void retire();

    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void reactAction(double commentId, const QString &key)
    {
        m_tasks.start(react(qint64(commentId), key));
    }
    Q_INVOKABLE void postAction() { m_tasks.start(post()); }
    // The comment menu, by row.
    Q_INVOKABLE void copyText(int row);
    Q_INVOKABLE void startEditing(int row);
    Q_INVOKABLE void cancelEditing();
    Q_INVOKABLE void saveEditAction() { m_tasks.start(saveEdit()); }
    Q_INVOKABLE void deleteAction(int row);
    Q_INVOKABLE void reportAction(int row);

    // The first page, in place of the loaded rows; the next page, after them. Neither throws,
    // and a failure keeps the thread as it was. `cancel` ends what they apply.
    QCoro::Task<void> load(CancelToken cancel = {});
    QCoro::Task<void> loadNextPage(CancelToken cancel = {});

    // Not optimistic: the reply sets the comment's counts and the member's own reaction. No
    // guard: the last reply for a comment wins.
    QCoro::Task<void> react(qint64 commentId, QString key);
    // Sends the composer's trimmed text; success empties it and reloads the first page.
    QCoro::Task<void> post();
    // Saves the open editor's trimmed text; success closes it and reloads the first page.
    QCoro::Task<void> saveEdit();
    // Success removes every row of the comment; nothing else changes.
    QCoro::Task<void> remove(qint64 commentId);
    // Reply and failure alike change nothing.
    QCoro::Task<void> report(qint64 commentId);

Q_SIGNALS:
    void stateChanged();
    void editorChanged();

private:
    QueryItems pageQuery(qint64 page) const;
    void applyPage(const QList<VazaVarComment> &comments, qint64 page, qint64 pages, bool append);
    void setLoading(bool loading);
    std::optional<VazaVarComment> commentAt(int row) const;
    QCoro::Task<Composer::Outcome> deliver(QString body);
    QVariant editingCommentIdValue() const
    {
        return m_editingCommentId ? QVariant(double(*m_editingCommentId)) : QVariant();
    }

    QPointer<APIClient> m_client;
    const qint64 m_topicId;
    TopicCommentListModel *m_rows;
    Composer *m_composer;
    bool m_isSignedIn = false;
    int m_page = 1;
    int m_pages = 1;
    bool m_isLoading = false;
    std::optional<qint64> m_editingCommentId;
    QString m_editText;
    CancelToken m_fetch;
    TaskKeeper m_tasks{this};
};
