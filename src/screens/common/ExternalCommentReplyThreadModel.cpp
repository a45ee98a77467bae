/*
 * Drives one thread of replies: opening it, loading its rows, and posting, editing and deleting
 * through the API. The view calls plain methods, which start coroutines through m_tasks; these
 * update m_rows and the state flags and emit changed(), the signal shared by the notifying
 * properties. Posting goes through the composer, which calls back into deliverReply. The
 * coroutines that make requests hold a QPointer to the model and test it after each wait, because
 * the model may be destroyed before the answer arrives.
 */
#include "ExternalCommentReplyThreadModel.h"

#include "AppError.h"
#include "CreateExternalReplyRequest.h"
#include "CreateExternalReplyResponse.h"
#include "DeleteExternalReplyRequest.h"
#include "EditExternalReplyRequest.h"
#include "EditExternalReplyResponse.h"
#include "ExternalCommentRepliesResponse.h"
#include "GenericOKResponse.h"
#include "RefusedError.h"
#include "RelativeTime.h"
#include "TextTrim.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

// Posting, editing and deleting share this path and differ by HTTP method.
const QString kReplyPath = QStringLiteral("external-comment-reply.php");

} // namespace

// The row model and the composer are children of this object, so Qt deletes them with it. The row
// model only stores the pointer it gets here, as this object is still being built.
ExternalCommentReplyThreadModel::ExternalCommentReplyThreadModel(APIClient *client, QString source,
                                                                 QString parentCommentId, int totalReplyCount,
                                                                 std::optional<QString> currentUserUID,
                                                                 QUrl siteBaseURL, QObject *parent)
    : QObject(parent), m_client(client), m_source(std::move(source)),
      m_parentCommentId(std::move(parentCommentId)), m_totalReplyCount(totalReplyCount),
      m_currentUserUID(std::move(currentUserUID)),
      m_rows(new ExternalCommentReplyListModel(this, std::move(siteBaseURL), this)),
      m_composer(new Composer({.trim = &trimKeepingLineBreaks,
                               .send = [this](QString text) { return deliverReply(std::move(text)); },
                               .afterSent = {}},
                              this))
{}

QString ExternalCommentReplyThreadModel::countText() const
{
    // With a total of 3 and nothing loaded this gives "3 replies"; a count of 1 gives "1 reply",
    // and 0 gives "0 replies".
    const int n = shownCount();
    return QString::number(n) + (n == 1 ? QStringLiteral(" reply") : QStringLiteral(" replies"));
}

bool ExternalCommentReplyThreadModel::isOwn(const ExternalCommentReply &reply) const
{
    // An id is required because edits and deletions name the reply by it. Without a signed-in user
    // no reply is one's own.
    return reply.kind == u"site" && reply.id && reply.uid && m_currentUserUID &&
           *reply.uid == *m_currentUserUID;
}

bool ExternalCommentReplyThreadModel::isEditing(const ExternalCommentReply &reply) const
{
    // The first test is needed because two empty optionals compare equal: without it, a site reply
    // lacking an id would count as edited whenever the editor is closed.
    return m_editingReplyId && reply.kind == u"site" && reply.id == m_editingReplyId;
}

void ExternalCommentReplyThreadModel::setEditText(const QString &text)
{
    m_editText = text;
    Q_EMIT changed();
}

bool ExternalCommentReplyThreadModel::canSave() const
{
    // Text of white space alone cannot be saved, and a save in progress blocks a second one.
    return !m_editText.trimmed().isEmpty() && !m_isSavingEdit;
}

void ExternalCommentReplyThreadModel::toggleExpanded()
{
    m_isExpanded = !m_isExpanded;
    Q_EMIT changed();
    // Loads whenever the thread opens with no rows, so closing and reopening tries again after a
    // failed or empty load.
    if (m_isExpanded && replies().isEmpty())
        m_tasks.start(loadReplies());
}

void ExternalCommentReplyThreadModel::openForReply()
{
    m_isExpanded = true;
    Q_EMIT changed();
}

void ExternalCommentReplyThreadModel::startEditing(const ExternalCommentReply &reply)
{
    setEditing(reply.id, reply.body);
}

void ExternalCommentReplyThreadModel::cancelEditing()
{
    setEditing(std::nullopt, QString());
}

void ExternalCommentReplyThreadModel::setEditing(std::optional<qint64> replyId, const QString &text)
{
    // Compared before the assignment below, which would hide the difference. Restarting the same
    // reply resets the text without refreshing the rows.
    const bool moved = replyId != m_editingReplyId;
    m_editingReplyId = replyId;
    m_editText = text;
    // Must follow the assignment of m_editingReplyId, since rows that redraw ask isEditing() for
    // the new state.
    if (moved)
        m_rows->refreshEditing();
    Q_EMIT changed();
}

QVariant ExternalCommentReplyThreadModel::editingReplyIdValue() const
{
    // JavaScript numbers are doubles, which hold whole numbers exactly up to 2^53.
    return m_editingReplyId ? QVariant(double(*m_editingReplyId)) : QVariant();
}

void ExternalCommentReplyThreadModel::send()
{
    if (m_composer->canSend())
        m_tasks.start(postReply());
}

void ExternalCommentReplyThreadModel::save()
{
    if (m_editingReplyId && canSave())
        m_tasks.start(saveEdit(*m_editingReplyId));
}

void ExternalCommentReplyThreadModel::beginEditing(qint64 replyId)
{
    // An unknown id, or one of somebody else's reply, leaves the editor as it is.
    for (const ExternalCommentReply &reply : replies()) {
        if (reply.id == replyId && isOwn(reply)) {
            startEditing(reply);
            return;
        }
    }
}

void ExternalCommentReplyThreadModel::remove(qint64 replyId)
{
    m_tasks.start(deleteReply(replyId));
}

void ExternalCommentReplyThreadModel::fail(std::exception_ptr error)
{
    // Only stores the text; the caller emits changed() once its other state is settled too.
    m_errorMessage = errorDescription(error);
}

QCoro::Task<void> ExternalCommentReplyThreadModel::loadReplies()
{
    const QPointer<ExternalCommentReplyThreadModel> self(this);
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    m_isLoading = true;
    Q_EMIT changed();
    try {
        auto request = client->get<ExternalCommentRepliesResponse>(
            QStringLiteral("episode-comment-replies.php"),
            {{QStringLiteral("source"), m_source}, {QStringLiteral("comment_id"), m_parentCommentId}}, false);
        const ExternalCommentRepliesResponse response = co_await request;
        if (!self)
            co_return;
        // Replaces the whole list. On failure this is skipped and the earlier rows stay.
        m_rows->setReplies(response.replies);
    } catch (...) {
        if (!self)
            co_return;
        fail(std::current_exception());
    }
    // Reached after success and after a caught failure, so the loading flag does not stay set.
    m_isLoading = false;
    Q_EMIT changed();
}

QCoro::Task<void> ExternalCommentReplyThreadModel::postReply()
{
    // The composer runs the callback given in the constructor, so the request itself is made in
    // deliverReply.
    if (m_client)
        co_await m_composer->send();
}

// A failure shows with the thread's other errors, not under the composer.
QCoro::Task<Composer::Outcome> ExternalCommentReplyThreadModel::deliverReply(QString text)
{
    const QPointer<ExternalCommentReplyThreadModel> self(this);
    const QPointer<APIClient> client = m_client;
    m_errorMessage.reset();
    Q_EMIT changed();
    try {
        // Thrown inside the try so that a missing client takes the same path as a failed request:
        // the error is stored and the outcome is Kept.
        if (!client)
            throw CancelledError();
        auto request = client->post<CreateExternalReplyResponse>(
            kReplyPath, CreateExternalReplyRequest{m_source, m_parentCommentId, text}, true);
        const CreateExternalReplyResponse response = co_await request;
        if (!self)
            co_return Composer::Outcome::Kept;
        // A refusal arrives as a normal answer; throwing turns it into a failure before a row is
        // added.
        if (!response.ok)
            throw RefusedError(std::nullopt);
        m_rows->append(response.reply);
    } catch (...) {
        if (!self)
            co_return Composer::Outcome::Kept;
        fail(std::current_exception());
        Q_EMIT changed();
        co_return Composer::Outcome::Kept;
    }
    Q_EMIT changed();
    co_return Composer::Outcome::Sent;
}

QCoro::Task<void> ExternalCommentReplyThreadModel::saveEdit(qint64 replyId)
{
    const QPointer<ExternalCommentReplyThreadModel> self(this);
    const QPointer<APIClient> client = m_client;
    // Taken before the first wait, so typing during the request does not alter what is sent.
    const QString text = m_editText.trimmed();
    if (text.isEmpty() || !client)
        co_return;
    // Set before the request starts and cleared on the failure path or after the reload, which
    // keeps canSave() false for the whole time.
    m_isSavingEdit = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    try {
        auto request = client->patch<EditExternalReplyResponse>(
            kReplyPath, EditExternalReplyRequest{replyId, text}, true);
        const EditExternalReplyResponse response = co_await request;
        if (!self)
            co_return;
        if (!response.ok)
            throw RefusedError(std::nullopt);
    } catch (...) {
        if (!self)
            co_return;
        fail(std::current_exception());
        m_isSavingEdit = false;
        Q_EMIT changed();
        co_return;
    }
    // Fetches the list again instead of changing the one row. loadReplies catches its own request
    // errors, so if the reload fails the editor still closes and the message remains.
    auto reload = loadReplies();
    co_await reload;
    if (!self)
        co_return;
    // Cleared before setEditing, whose changed() then announces both the finished save and the
    // closed editor.
    m_isSavingEdit = false;
    setEditing(std::nullopt, QString());
}

QCoro::Task<void> ExternalCommentReplyThreadModel::deleteReply(qint64 replyId)
{
    const QPointer<ExternalCommentReplyThreadModel> self(this);
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    m_errorMessage.reset();
    Q_EMIT changed();
    try {
        auto request =
            client->deleteWithBody<GenericOKResponse>(kReplyPath, DeleteExternalReplyRequest{replyId}, true);
        const GenericOKResponse response = co_await request;
        if (!self)
            co_return;
        if (response.failed())
            throw RefusedError(response.error);
        // The row goes only after the server has accepted the deletion; a refusal or failure
        // leaves it in place.
        m_rows->removeId(replyId);
    } catch (...) {
        if (!self)
            co_return;
        fail(std::current_exception());
    }
    Q_EMIT changed();
}

QString ExternalCommentReplyThreadModel::authorName(const ExternalCommentReply &reply) const
{
    if (reply.kind == u"site")
        return reply.displayName.value_or(QStringLiteral("Velmoran"));
    // Outside site replies the thread's source decides, not the reply's kind, and any source other
    // than "youtube" reads the Facebook name.
    if (m_source == u"youtube")
        return reply.ytUserName.value_or(QStringLiteral("YouTube User"));
    return reply.fbUserName.value_or(QStringLiteral("Facebook User"));
}

QString ExternalCommentReplyThreadModel::origin(const ExternalCommentReply &reply) const
{
    if (reply.kind == u"site")
        return QStringLiteral("site");
    return m_source == u"youtube" ? QStringLiteral("youtube") : QStringLiteral("facebook");
}

QString ExternalCommentReplyThreadModel::badgeText(const ExternalCommentReply &reply) const
{
    const QString from = origin(reply);
    if (from == u"site")
        return QStringLiteral("VLM");
    return from == u"youtube" ? QStringLiteral("YouTube") : QStringLiteral("Facebook");
}

std::optional<QString> ExternalCommentReplyThreadModel::timestamp(const ExternalCommentReply &reply) const
{
    // Each missing time falls through to the next field, so the result is empty only if the last
    // one is empty as well.
    if (reply.kind == u"site" && reply.postedAt)
        return reply.postedAt;
    if (m_source == u"youtube" && reply.ytPublishedAt)
        return reply.ytPublishedAt;
    return reply.fbCreatedTime;
}

QString ExternalCommentReplyThreadModel::timeText(const QString &stamp, const QDateTime &now)
{
    // Internet date-times carry a 'T' and a zone; the site's plain form is UTC.
    static const QRegularExpression internet(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)$)"));
    QDateTime time;
    // The pattern insists on a zone because Qt reads an ISO time without one as local time.
    if (internet.match(stamp).hasMatch())
        time = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    // Also reached when the text has the right shape but is no real time, such as month 13.
    if (!time.isValid()) {
        time = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Sets the zone without moving the clock: 12:30:00 becomes 12:30:00 UTC.
        time.setTimeZone(QTimeZone::utc());
    }
    return time.isValid() ? relativeTimeText(time, now) : stamp;
}
