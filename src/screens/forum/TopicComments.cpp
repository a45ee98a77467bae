/*
 * Runs the comment thread of a forum topic: it pages comments into a list model, sends new ones
 * through a composer, and sends edits, deletions, reactions and reports for single comments. A
 * page reply goes through applyPage, which sets the counters and then the rows; the model's own
 * signals are passed on as stateChanged. The requests are coroutines, so this object or the client
 * may be destroyed while one waits, and QPointer copies are tested before use. Most failures end
 * as a log line; a failed edit shows its text under the composer, and deliver throws to its
 * caller.
 */
#include "TopicComments.h"

#include "AppError.h"
#include "Clipboard.h"
#include "CommentsResponse.h"
#include "EditCommentRequest.h"
#include "GenericOKResponse.h"
#include "MentionAutocompleteModel.h"
#include "ReactionRequest.h"
#include "ReactionResponse.h"
#include "RefusedError.h"
#include "ReportRequest.h"
#include "ScreensLogging.h"
#include "TopicCommentRequest.h"

#include <algorithm>
#include <climits>

namespace {

const QString kCommentsPath = QStringLiteral("vazavar/comments.php");

// The failure text of a write: the client's error, or the site's own for an "ok" false reply.
QString rejectionText(const GenericOKResponse &reply)
{
    return reply.error.value_or(QStringLiteral("The site did not accept the change."));
}

} // namespace

// The composer is given two steps: deliver sends the text, and load then fetches the first page.
// That load gets a default token, so startFetch and retire do not end it.
TopicComments::TopicComments(const Dependencies &dependencies, qint64 topicId, QObject *parent)
    : QObject(parent), m_client(dependencies.client), m_topicId(topicId),
      m_rows(new TopicCommentListModel(dependencies.siteBaseURL, this)),
      m_composer(new Composer({.send = [this](QString body) { return deliver(std::move(body)); },
                               .afterSent = [this] { return load(); }},
                              this))
{
    m_composer->setMentions(
        new MentionAutocompleteModel(m_client, dependencies.clock, dependencies.siteBaseURL));
    // hasRows is read from the model but announced by stateChanged, so the model's signals are
    // forwarded. Without this, remove() could empty the list and the page would not hear of it,
    // since remove() emits nothing itself.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TopicComments::stateChanged);
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, &TopicComments::stateChanged);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, &TopicComments::stateChanged);
}

void TopicComments::setMember(const std::optional<QString> &uid)
{
    m_isSignedIn = uid.has_value();
    m_rows->setMemberUid(uid.value_or(QString()));
}

CancelToken TopicComments::startFetch()
{
    // The running load holds its own copy of the old token. It has to be cancelled before m_fetch
    // is overwritten, because afterwards nothing here could reach it.
    m_fetch.cancel();
    m_fetch = CancelToken::create();
    return m_fetch;
}

void TopicComments::retire()
{
    m_fetch.cancel();
}

void TopicComments::loadMore()
{
    // The page number comes from m_page, which moves when a reply is applied. A second press
    // during the wait would ask for the same page again and append its rows twice.
    if (m_isLoading || !hasMore())
        return;
    m_tasks.start(loadNextPage(startFetch()));
}

void TopicComments::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT stateChanged();
}

QueryItems TopicComments::pageQuery(qint64 page) const
{
    return {{QStringLiteral("topic_id"), QString::number(m_topicId)},
            {QStringLiteral("page"), QString::number(page)},
            {QStringLiteral("limit"), QString::number(kPageSize)}};
}

// The counters come from the reply, not from the page asked for. With page 2 of 3 hasMore stays
// true; with page 3 of 3 it turns false.
void TopicComments::applyPage(const QList<VazaVarComment> &comments, qint64 page, qint64 pages, bool append)
{
    // The counters first: the list's signals redraw the "Load More" button.
    m_page = int(std::clamp<qint64>(page, INT_MIN, INT_MAX));
    m_pages = int(std::clamp<qint64>(pages, INT_MIN, INT_MAX));
    if (append)
        m_rows->append(comments);
    else
        m_rows->setComments(comments);
    // An appended page may be empty and still change the counters, so the signal does not depend
    // on what the model emits.
    Q_EMIT stateChanged();
}

// Leaves m_isLoading alone, so a first-page load neither shows as loading nor blocks loadMore.
QCoro::Task<void> TopicComments::load(CancelToken cancel)
{
    if (!m_client)
        co_return;
    const QPointer<TopicComments> self(this);
    try {
        auto request = m_client->get<CommentsResponse>(kCommentsPath, pageQuery(1));
        const CommentsResponse reply = co_await request;
        // self is tested before any member is touched. The token is the coroutine's own copy and
        // can be read even after this object has gone.
        if (!self || cancel.isCancelled())
            co_return;
        applyPage(reply.comments, reply.page, reply.pages, false);
    } catch (...) {
        // The thread stays as it was.
        qCDebug(lcScreens, "Topic: comments not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> TopicComments::loadNextPage(CancelToken cancel)
{
    if (!m_client)
        co_return;
    const QPointer<TopicComments> self(this);
    // Widened before adding: applyPage can leave m_page at INT_MAX, where an int addition would
    // overflow. From page 1 this asks for page 2 with a limit of 20.
    const QueryItems query = pageQuery(qint64(m_page) + 1);
    setLoading(true);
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
        applyPage(reply->comments, reply->page, reply->pages, true);
    // Reached after a failure or a cancellation too. If the flag stayed true, loadMore would
    // return early from then on.
    setLoading(false);
}

QCoro::Task<void> TopicComments::react(qint64 commentId, QString key)
{
    if (!m_isSignedIn)
        co_return;
    const QPointer<TopicComments> self(this);
    const QPointer<APIClient> client = m_client;
    // Pressing the reaction the member already has sends none, which takes it back; another key is
    // sent as it is.
    const std::optional<QString> reaction =
        m_rows->myCommentReactions().value(commentId) == key ? std::nullopt : std::optional<QString>(key);
    try {
        if (!client)
            throw CancelledError();
        auto request = client->post<ReactionResponse>(
            QStringLiteral("vazavar/react.php"),
            ReactionRequest{QStringLiteral("comment"), commentId, reaction}, true);
        const ReactionResponse reply = co_await request;
        if (self)
            m_rows->setCommentReaction(commentId, reply.counts, reply.myReaction);
    } catch (...) {
        qCDebug(lcScreens, "Topic: a comment reaction was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> TopicComments::post()
{
    co_await m_composer->send();
}

// Reads nothing of this object after the wait. Failure leaves as an exception, so Sent is returned
// just for a reply that did not fail.
QCoro::Task<Composer::Outcome> TopicComments::deliver(QString body)
{
    const QPointer<APIClient> client = m_client;
    if (!client)
        throw CancelledError();
    auto request = client->post<GenericOKResponse>(QStringLiteral("vazavar/comment.php"),
                                                   TopicCommentRequest{m_topicId, body}, true);
    const GenericOKResponse reply = co_await request;
    if (reply.failed())
        throw RefusedError(reply.error, QStringLiteral("Could not post comment"));
    co_return Composer::Outcome::Sent;
}

// Returns a copy, so the comment stays valid when the list changes. A row outside the list,
// including row 0 of an empty one, gives none.
std::optional<VazaVarComment> TopicComments::commentAt(int row) const
{
    const QList<VazaVarComment> &list = m_rows->comments();
    if (row < 0 || row >= list.size())
        return std::nullopt;
    return list.at(row);
}

void TopicComments::copyText(int row)
{
    if (const auto comment = commentAt(row))
        Clipboard::copyText(comment->body);
}

void TopicComments::setEditText(const QString &text)
{
    if (text == m_editText)
        return;
    m_editText = text;
    Q_EMIT editorChanged();
}

void TopicComments::startEditing(int row)
{
    const auto comment = commentAt(row);
    if (!comment)
        return;
    // Keeps the id, not the row, since a reload can move the comment while the editor is open.
    m_editingCommentId = comment->id;
    m_editText = comment->body;
    Q_EMIT editorChanged();
}

void TopicComments::cancelEditing()
{
    // The typed text may stay: saveEdit returns early without an id, and startEditing overwrites
    // the text.
    m_editingCommentId.reset();
    Q_EMIT editorChanged();
}

// "Save" stays enabled: every press sends, and every success closes the editor and reloads.
QCoro::Task<void> TopicComments::saveEdit()
{
    // Text of spaces alone trims to nothing; then no request goes out and the editor stays open.
    const QString body = m_editText.trimmed();
    if (!m_editingCommentId || body.isEmpty())
        co_return;
    const QPointer<TopicComments> self(this);
    const QPointer<APIClient> client = m_client;
    std::optional<QString> error;
    try {
        if (!client)
            throw CancelledError();
        auto request = client->post<GenericOKResponse>(QStringLiteral("vazavar/edit-comment.php"),
                                                       EditCommentRequest{*m_editingCommentId, body}, true);
        const GenericOKResponse reply = co_await request;
        if (reply.failed())
            error = rejectionText(reply);
    } catch (...) {
        error = errorDescription(std::current_exception());
    }
    if (!self)
        co_return;
    if (error) {
        // Returns with the id and the text untouched, so the editor stays open for another try.
        m_composer->setErrorMessage(error);
        co_return;
    }
    m_editingCommentId.reset();
    m_editText.clear();
    Q_EMIT editorChanged();
    // Replaces all loaded rows with page 1, so further pages have to be loaded again.
    co_await load();
}

void TopicComments::deleteAction(int row)
{
    // Passes the id, because the row number may mean another comment by the time the reply comes.
    if (const auto comment = commentAt(row))
        m_tasks.start(remove(comment->id));
}

QCoro::Task<void> TopicComments::remove(qint64 commentId)
{
    const QPointer<TopicComments> self(this);
    const QPointer<APIClient> client = m_client;
    bool deleted = false;
    try {
        if (!client)
            throw CancelledError();
        auto request = client->del<GenericOKResponse>(
            QStringLiteral("vazavar/delete-comment.php"),
            {{QStringLiteral("comment_id"), QString::number(commentId)}}, true);
        const GenericOKResponse reply = co_await request;
        deleted = !reply.failed();
    } catch (...) {
        qCDebug(lcScreens, "Topic: a comment was not deleted: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    if (self && deleted)
        m_rows->removeComment(commentId);
}

void TopicComments::reportAction(int row)
{
    if (const auto comment = commentAt(row))
        m_tasks.start(report(comment->id));
}

QCoro::Task<void> TopicComments::report(qint64 commentId)
{
    // No pointer to this object is kept, as nothing of it is used after the wait.
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    try {
        auto request = client->post<GenericOKResponse>(
            QStringLiteral("report.php"),
            ReportRequest{QStringLiteral("vazavar_comment"), commentId, QStringLiteral("inappropriate")},
            true);
        co_await request;
    } catch (...) {
        qCDebug(lcScreens, "Topic: a report was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}
