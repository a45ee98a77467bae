/*
 * Loads, shows and changes the comments of one page, keeping the server list, the row model and
 * the composer in step. Requests run as coroutines that may finish after a page change or after
 * this object has gone, so they compare generation counters and guard pointers before applying a
 * result. Posting goes from send() or sendReply() through postComment() to the composer, which
 * calls back into deliverComment() and then reloadAfterPost(). Deleting removes the comment
 * locally first and reloads if the site does not confirm.
 */
#include "PageCommentsViewModel.h"

#include "AppError.h"
#include "DeletePageCommentRequest.h"
#include "GenericOKResponse.h"
#include "PageCommentsResponse.h"
#include "PostPageCommentRequest.h"
#include "RefusedError.h"
#include "ScreensLogging.h"
#include "TextTrim.h"

namespace {

const QString kPath = QStringLiteral("page-comments.php");

} // namespace

PageCommentsViewModel::PageCommentsViewModel(APIClient *client, AuthStore *authStore, QString pageType,
                                             QObject *parent)
    : QObject(parent), m_client(client), m_authStore(authStore), m_pageType(std::move(pageType)),
      m_rows(new PageCommentListModel(this)),
      m_composer(new Composer({.trim = &trimBlanks,
                               .keepsTextTypedWhileSending = true,
                               .send = [this](QString body) { return deliverComment(std::move(body)); },
                               .afterSent = [this] { return reloadAfterPost(); }},
                              this))
{
    // Without a store nothing is connected and the section stays signed out.
    if (authStore)
        connect(authStore, &AuthStore::userChanged, this, &PageCommentsViewModel::onMemberChanged);
    updateRowActions();
}

void PageCommentsViewModel::setPageId(qint64 pageId)
{
    if (pageId == m_pageId)
        return;
    m_pageId = pageId;
    // A counter, not the page id, marks what belongs to the old page: going from page 5 to 6 and
    // back to 5 still outdates a post sent before.
    ++m_pageGeneration;
    // Bumped here too because an unshown section starts no load that would supersede the running
    // one.
    ++m_loadGeneration;
    Q_EMIT pageIdChanged();
    setReplyingTo(std::nullopt);
    if (m_shown)
        m_tasks.start(loadComments());
    else
        setLoading(false);
}

QList<PageComment> PageCommentsViewModel::topLevelComments() const
{
    QList<PageComment> out;
    for (const PageComment &c : m_comments)
        if (!c.parentId)
            out.append(c);
    return out;
}

QList<PageComment> PageCommentsViewModel::replies(qint64 parentId) const
{
    QList<PageComment> out;
    for (const PageComment &c : m_comments)
        if (c.parentId == parentId)
            out.append(c);
    return out;
}

QString PageCommentsViewModel::totalText() const
{
    return m_total > 0 ? QString::number(m_total) : QString();
}

bool PageCommentsViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

bool PageCommentsViewModel::isOwn(const PageComment &comment) const
{
    return m_authStore && m_authStore->user() && m_authStore->user()->uid == comment.uid;
}

void PageCommentsViewModel::appear()
{
    // Nothing sets this back, so after the first appearance each page change loads at once.
    m_shown = true;
    m_tasks.start(loadComments());
}

void PageCommentsViewModel::toggleReply(double commentId)
{
    const qint64 id = qint64(commentId);
    // The same id closes the composer; a different id moves it to that comment.
    setReplyingTo(m_replyingTo == id ? std::nullopt : std::optional<qint64>(id));
}

void PageCommentsViewModel::send()
{
    if (m_composer->canSend())
        m_tasks.start(postComment(std::nullopt));
}

void PageCommentsViewModel::sendReply(double parentId)
{
    if (m_composer->canSend())
        m_tasks.start(postComment(qint64(parentId)));
}

void PageCommentsViewModel::remove(double commentId)
{
    const qint64 id = qint64(commentId);
    for (const PageComment &c : m_comments) {
        if (c.id == id && isOwn(c)) {
            // The task replaces m_comments before it first suspends, so the loop must be left
            // right after starting it.
            m_tasks.start(deleteComment(id));
            return;
        }
    }
}

void PageCommentsViewModel::setComments(QList<PageComment> comments, qint64 total)
{
    m_comments = std::move(comments);
    m_total = total;
    // The rows are rebuilt before the signal, so a listener finds list, total and rows agreeing.
    m_rows->replaceRows(arrangePageComments(m_comments));
    Q_EMIT commentsChanged();
}

void PageCommentsViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT loadingChanged();
}

void PageCommentsViewModel::setReplyingTo(std::optional<qint64> commentId)
{
    if (commentId == m_replyingTo)
        return;
    m_replyingTo = commentId;
    updateRowActions();
}

void PageCommentsViewModel::updateRowActions()
{
    const bool signedIn = m_authStore && m_authStore->user();
    m_rows->setActions({.memberUid = signedIn ? std::optional(m_authStore->user()->uid) : std::nullopt,
                        .replyingTo = m_replyingTo});
}

void PageCommentsViewModel::onMemberChanged()
{
    // Signed out, a reply could only fail: its composer closes with its "Reply".
    if (!isSignedIn())
        setReplyingTo(std::nullopt);
    // Needed even after setReplyingTo(), which does nothing when no reply was open; setActions()
    // ignores an unchanged value.
    updateRowActions();
    Q_EMIT memberChanged();
}

QCoro::Task<void> PageCommentsViewModel::loadComments()
{
    const QPointer<PageCommentsViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    // Taken before the early exit below, so a load without a page or client also supersedes an
    // earlier one.
    const quint64 generation = ++m_loadGeneration;
    const qint64 pageId = m_pageId;
    if (pageId == 0 || !client) {
        setLoading(false);
        co_return;
    }
    setLoading(true);
    try {
        auto request =
            client->get<PageCommentsResponse>(kPath,
                                              {{QStringLiteral("page_type"), m_pageType},
                                               {QStringLiteral("page_id"), QString::number(pageId)},
                                               {QStringLiteral("limit"), QString::number(kLimit)}},
                                              false);
        PageCommentsResponse response = co_await request;
        // The wait may outlive this object, so self is tested before any member is read. A
        // superseded load leaves the loading flag alone, as it now belongs to the newer load.
        if (!self || generation != m_loadGeneration)
            co_return;
        m_shownPageId = pageId;
        setComments(std::move(response.comments), response.total);
    } catch (...) {
        if (!self || generation != m_loadGeneration)
            co_return;
        qCDebug(lcScreens) << "page comments not loaded:" << errorDescription(std::current_exception());
        // Another page's comments are not this page's, however the load ended.
        if (m_shownPageId != pageId && !m_comments.isEmpty()) {
            m_shownPageId = pageId;
            setComments({}, 0);
        }
    }
    setLoading(false);
}

QCoro::Task<void> PageCommentsViewModel::postComment(std::optional<qint64> parentId)
{
    // While a post is running, m_postParentId must keep its value, so a second call ends before
    // overwriting it.
    if (!m_client || m_composer->isSending())
        co_return;
    m_postParentId = parentId;
    co_await m_composer->send();
}

// A failure is quiet: the text stays for another try.
QCoro::Task<Composer::Outcome> PageCommentsViewModel::deliverComment(QString body)
{
    const QPointer<APIClient> client = m_client;
    // Remembered for reloadAfterPost(), which compares it once the post is through.
    m_postPageGeneration = m_pageGeneration;
    try {
        // Thrown into the handler below, so a missing client ends like any other failure, with the
        // text kept.
        if (!client)
            throw CancelledError();
        // The request takes the page and parent before the wait, so a later page change cannot
        // redirect the comment. After the wait no member is touched, which lets the post finish
        // without this object.
        auto request = client->post<GenericOKResponse>(
            kPath, PostPageCommentRequest{m_pageType, m_pageId, body, m_postParentId}, true);
        const GenericOKResponse response = co_await request;
        if (response.failed())
            throw RefusedError(response.error);
    } catch (...) {
        qCDebug(lcScreens) << "page comment not posted:" << errorDescription(std::current_exception());
        co_return Composer::Outcome::Kept;
    }
    co_return Composer::Outcome::Sent;
}

// The reply composer closes and the list comes again, unless another page is shown by now.
QCoro::Task<void> PageCommentsViewModel::reloadAfterPost()
{
    // Sent at page generation 3 and finished at 4, the post leaves the new page's list and reply
    // composer untouched.
    if (m_postPageGeneration != m_pageGeneration)
        co_return;
    setReplyingTo(std::nullopt);
    co_await loadComments();
}

QCoro::Task<void> PageCommentsViewModel::deleteComment(qint64 commentId)
{
    const QPointer<PageCommentsViewModel> self(this);
    const QPointer<APIClient> client = m_client;
    QList<PageComment> kept = m_comments;
    // Replies to the removed comment stay in the list but lose their rows, since
    // arrangePageComments() finds no parent for them.
    kept.removeIf([commentId](const PageComment &c) { return c.id == commentId; });
    // The count follows at once, 12 becoming 11, and never drops below zero.
    setComments(std::move(kept), m_total > 0 ? m_total - 1 : 0);
    const quint64 page = m_pageGeneration;
    // C++ forbids co_await inside a catch handler, so the outcome is carried out of the try block
    // to the reload below.
    bool deleted = false;
    try {
        if (!client)
            throw CancelledError();
        auto request =
            client->deleteWithBody<GenericOKResponse>(kPath, DeletePageCommentRequest{commentId}, true);
        const GenericOKResponse response = co_await request;
        if (response.failed())
            throw RefusedError(response.error);
        deleted = true;
    } catch (...) {
        qCDebug(lcScreens) << "page comment not deleted:" << errorDescription(std::current_exception());
    }
    // The site's list brings the comment back; another page needs none of it.
    if (!deleted && self && page == m_pageGeneration)
        co_await loadComments();
}
