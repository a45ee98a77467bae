#include "PhotoDetailViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "FirestoreManager.h"
#include "GenericOKResponse.h"
#include "PhotoCommentRequest.h"
#include "PhotoCommentsResponse.h"
#include "PhotoLinks.h"
#include "RefusedError.h"
#include "ScreensLogging.h"

namespace {

// Built outside the coroutine: g++ 12 cannot put a braced list of literals in a coroutine frame.
QueryItems commentsQuery(qint64 photoId)
{
    return {{QStringLiteral("photo_id"), QString::number(photoId)}};
}

} // namespace

PhotoDetailViewModel::PhotoDetailViewModel(const Dependencies &deps, FanPhoto initialPhoto,
                                           QList<FanPhoto> photos, QObject *parent)
    : QObject(parent), m_deps(deps), m_client(deps.client), m_authStore(deps.authStore),
      m_firestore(deps.firestore), m_initialPhoto(std::move(initialPhoto)), m_photos(std::move(photos)),
      m_composer(new Composer({.trim = &trimmedComment,
                               .send = [this](QString body) { return sendComment(std::move(body)); },
                               // The reload belongs to the photo shown now, so a later step overtakes it too.
                               .afterSent = [this] { return loadComments(m_commentsToken); }},
                              this))
{
    for (int i = 0; i < m_photos.size(); ++i) {
        if (m_photos.at(i).id == m_initialPhoto.id) {
            m_currentIndex = i;
            break;
        }
    }
    if (m_authStore)
        connect(m_authStore, &AuthStore::userChanged, this, &PhotoDetailViewModel::signedInChanged);
    if (m_firestore)
        connect(m_firestore, &FirestoreManager::likedPhotoIdsChanged, this,
                &PhotoDetailViewModel::likedChanged);
}

PhotoDetailViewModel::~PhotoDetailViewModel()
{
    m_commentsToken.cancel();
}

FanPhoto PhotoDetailViewModel::currentPhoto() const
{
    return m_currentIndex >= 0 && m_currentIndex < m_photos.size() ? m_photos.at(m_currentIndex)
                                                                   : m_initialPhoto;
}

QString PhotoDetailViewModel::positionText() const
{
    if (m_photos.size() < 2)
        return {};
    return QStringLiteral("%1 of %2").arg(m_currentIndex + 1).arg(m_photos.size());
}

QUrl PhotoDetailViewModel::imageURL() const
{
    return photoImageURL(currentPhoto(), m_deps.siteBaseURL);
}

QString PhotoDetailViewModel::uploaderName() const
{
    return photoUploaderName(currentPhoto());
}

QString PhotoDetailViewModel::uploadedAt() const
{
    return currentPhoto().uploadedAt.value_or(QString());
}

QString PhotoDetailViewModel::viewsText() const
{
    const std::optional<qint64> views = currentPhoto().viewCount;
    return views && *views > 0 ? QString::number(*views) + QStringLiteral(" views") : QString();
}

QString PhotoDetailViewModel::caption() const
{
    return currentPhoto().caption.value_or(QString());
}

bool PhotoDetailViewModel::isLiked() const
{
    return m_firestore && m_firestore->isPhotoLiked(currentPhoto().id);
}

bool PhotoDetailViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

QString PhotoDetailViewModel::commentsHeading() const
{
    return QStringLiteral("Comments (%1)").arg(m_comments.size());
}

QList<PhotoCommentRow> PhotoDetailViewModel::commentRows() const
{
    QList<PhotoCommentRow> rows;
    for (const PhotoComment &comment : m_comments)
        rows.append({.commentId = comment.id,
                     .author = comment.displayName.value_or(QStringLiteral("Anonymous")),
                     .createdAt = comment.createdAt.value_or(QString()),
                     .body = comment.body});
    return rows;
}

QString PhotoDetailViewModel::trimmedComment(const QString &text)
{
    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

void PhotoDetailViewModel::appear()
{
    startCommentLoad();
}

bool PhotoDetailViewModel::goPrevious()
{
    if (canGoPrevious())
        step(-1);
    return true;
}

bool PhotoDetailViewModel::goNext()
{
    if (canGoNext())
        step(1);
    return true;
}

void PhotoDetailViewModel::step(int delta)
{
    m_currentIndex += delta;
    // The comments of the photo left behind go with it; a post under way still finishes.
    m_comments.clear();
    Q_EMIT photoChanged();
    Q_EMIT likedChanged();
    Q_EMIT commentsChanged();
    m_composer->reset();
    startCommentLoad();
}

void PhotoDetailViewModel::back()
{
    Q_EMIT backRequested();
}

void PhotoDetailViewModel::toggleLike()
{
    if (!m_firestore || !m_authStore || !m_authStore->user())
        return;
    // The store changes its set at once and drops a failed write.
    m_tasks.start(m_firestore->togglePhotoLike(m_authStore->user()->uid, currentPhoto().id));
}

void PhotoDetailViewModel::startCommentLoad()
{
    m_commentsToken.cancel();
    m_commentsToken = CancelToken::create();
    m_tasks.start(loadComments(m_commentsToken));
}

QCoro::Task<void> PhotoDetailViewModel::loadComments(CancelToken token)
{
    const QPointer<PhotoDetailViewModel> self(this);
    // The site client shares a GET in flight with every caller, so a load that a step has
    // overtaken can still answer: it applies nothing, not even its loading flag.
    const auto overtaken = [&] { return !self || token.isCancelled(); };
    m_isLoadingComments = true;
    Q_EMIT commentsChanged();
    try {
        if (!m_client)
            throw CancelledError();
        const PhotoCommentsResponse reply = co_await m_client->get<PhotoCommentsResponse>(
            QStringLiteral("photo-comments.php"), commentsQuery(currentPhoto().id), false);
        if (overtaken())
            co_return;
        m_comments = reply.comments;
    } catch (...) {
        if (overtaken())
            co_return;
        // A failed load looks like a photo without comments.
        qCDebug(lcScreens, "Photo comments not loaded: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    m_isLoadingComments = false;
    Q_EMIT commentsChanged();
}

void PhotoDetailViewModel::postComment()
{
    m_tasks.start(m_composer->send());
}

// A failure keeps the text for another try, under whichever photo is shown by then.
QCoro::Task<Composer::Outcome> PhotoDetailViewModel::sendComment(QString body)
{
    if (!m_client)
        throw CancelledError();
    // A named request: g++ 12 frees a braced temporary in a co_await expression too early.
    const PhotoCommentRequest request{currentPhoto().id, body};
    auto posting = m_client->post<GenericOKResponse>(QStringLiteral("photo-comments.php"), request, true);
    const GenericOKResponse reply = co_await posting;
    if (reply.failed())
        throw RefusedError(reply.error, QStringLiteral("Could not post comment"));
    co_return Composer::Outcome::Sent;
}
