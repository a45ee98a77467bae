/*
 * Runs the photo gallery: it loads pages, narrows them by tab, uploads images and opens the
 * lightbox. m_photos is the full list; a change to it, the tab, the user or the liked ids leads
 * through refreshGrid() to m_grid, whose signals update m_rows. Loads go through m_paging, which
 * holds the page number, the loading flag and the error. Uploads end in send(), which loads the
 * first page again on success. The coroutines are kept by m_tasks, and those for uploads test a
 * QPointer to the model after a wait before using its members.
 */
#include "PhotosViewModel.h"

#include "AppError.h"
#include "AuthStore.h"
#include "ChosenImage.h"
#include "Clock.h"
#include "FirestoreManager.h"
#include "GenericOKResponse.h"
#include "MultipartFormData.h"
#include "PhotoDetailViewModel.h"
#include "PhotoLinks.h"
#include "PhotosResponse.h"

#include <QFileInfo>

using namespace std::chrono_literals;

namespace {

constexpr auto kUploadMessageTime = 3s;

// Built outside the coroutines: g++ 12 cannot put a braced list of literals in a coroutine frame.
QueryItems pageQuery(int page)
{
    return {{QStringLiteral("page"), QString::number(page)},
            {QStringLiteral("limit"), QString::number(PhotosViewModel::kPageSize)}};
}

QString localPath(const QUrl &file)
{
    // A URL that is not a local file is passed on as its full text, not as an empty path.
    return file.isLocalFile() ? file.toLocalFile() : file.toString();
}

} // namespace

// m_grid is declared before m_rows, whose constructor connects to it; the order of the two members
// matters.
PhotosViewModel::PhotosViewModel(const Dependencies &deps, QObject *parent)
    : QObject(parent), m_deps(deps), m_client(deps.client), m_authStore(deps.authStore),
      m_firestore(deps.firestore), m_grid(new PhotoListModel(deps.siteBaseURL, this)),
      m_rows(new PhotoRowModel(m_grid, this))
{
    if (m_authStore)
        connect(m_authStore, &AuthStore::userChanged, this, [this] {
            // "Mine" depends on the user. The refresh runs on any tab, since setPhotos() emits
            // nothing for an equal list.
            Q_EMIT signedInChanged();
            refreshGrid();
        });
    if (m_firestore)
        connect(m_firestore, &FirestoreManager::likedPhotoIdsChanged, this, [this] {
            // The other tabs do not use the liked ids, and switching to "Liked" filters afresh.
            if (m_photoTab == PhotoTab::liked)
                refreshGrid();
        });
}

PhotosViewModel::~PhotosViewModel()
{
    m_appearanceToken.cancel();
    m_fetchToken.cancel();
}

bool PhotosViewModel::isSignedIn() const
{
    return m_authStore && m_authStore->isSignedIn();
}

QList<FanPhoto> PhotosViewModel::filteredPhotos() const
{
    switch (m_photoTab) {
    case PhotoTab::all:
        return m_photos;
    case PhotoTab::mine: {
        QList<FanPhoto> mine;
        // With nobody signed in the tab is empty.
        if (!m_authStore || !m_authStore->user())
            return mine;
        const QString uid = m_authStore->user()->uid;
        for (const FanPhoto &photo : m_photos)
            if (photo.uid == uid)
                mine.append(photo);
        return mine;
    }
    case PhotoTab::liked: {
        QList<FanPhoto> liked;
        if (!m_firestore)
            return liked;
        for (const FanPhoto &photo : m_photos)
            if (m_firestore->likedPhotoIds().contains(photo.id))
                liked.append(photo);
        return liked;
    }
    }
    return {};
}

void PhotosViewModel::refreshGrid()
{
    m_grid->setPhotos(filteredPhotos());
}

void PhotosViewModel::setPhotoTab(PhotoTab tab)
{
    if (tab == m_photoTab)
        return;
    m_photoTab = tab;
    Q_EMIT photoTabChanged();
    refreshGrid();
}

void PhotosViewModel::setPhotoTabValue(int tab)
{
    // The number comes from the view, so it is checked before the cast. The test relies on all
    // being the first enumerator and liked the last.
    if (tab >= int(PhotoTab::all) && tab <= int(PhotoTab::liked))
        setPhotoTab(PhotoTab(tab));
}

QString PhotosViewModel::tabLabel(int tab) const
{
    switch (PhotoTab(tab)) {
    case PhotoTab::all:
        return QStringLiteral("All Photos");
    case PhotoTab::mine:
        return QStringLiteral("Mine");
    case PhotoTab::liked:
        return QStringLiteral("Liked");
    }
    return {};
}

// The order of the tests is the rule: an open photo wins over everything, and loading or an error
// takes the screen only while no photos are held. If "Load More" fails with 30 photos loaded, the
// state stays Content.
PhotosViewModel::DisplayState PhotosViewModel::displayState() const
{
    if (m_selectedPhoto)
        return Lightbox;
    if (isLoading() && m_photos.isEmpty())
        return Loading;
    if (errorMessage() && m_photos.isEmpty())
        return Failed;
    return Content;
}

QString PhotosViewModel::title() const
{
    return m_selectedPhoto ? QString() : QStringLiteral("Fan Photos");
}

// Rows count within the list the grid shows, not within m_photos: on "Mine", row 0 is the member's
// own first photo. The pointer leads into the grid's list and must not be kept past the next
// refreshGrid().
const FanPhoto *PhotosViewModel::shownPhotoAt(int row) const
{
    const QList<FanPhoto> &shown = m_grid->photos();
    return row >= 0 && row < shown.size() ? &shown.at(row) : nullptr;
}

QString PhotosViewModel::imageLinkAt(int row) const
{
    const FanPhoto *photo = shownPhotoAt(row);
    return photo ? photoImageURL(*photo, m_deps.siteBaseURL).toString() : QString();
}

QString PhotosViewModel::photoLinkAt(int row) const
{
    const FanPhoto *photo = shownPhotoAt(row);
    return photo ? photoPageLink(*photo, m_deps.siteBaseURL) : QString();
}

void PhotosViewModel::appear()
{
    // A view shown again replaces its own earlier load; one started by retry() or loadMore() has
    // another token and goes on.
    m_appearanceToken.cancel();
    m_appearanceToken = CancelToken::create();
    m_tasks.startForView(loadPhotos(m_appearanceToken));
}

void PhotosViewModel::retire()
{
    // A second call does nothing.
    if (m_tasks.isRetired())
        return;
    m_appearanceToken.cancel();
    m_tasks.retire();
}

// retry() and loadMore() share this token, so starting either cancels whichever of them ran
// before.
CancelToken PhotosViewModel::replaceFetchTask()
{
    m_fetchToken.cancel();
    m_fetchToken = CancelToken::create();
    return m_fetchToken;
}

void PhotosViewModel::retry()
{
    m_tasks.start(loadPhotos(replaceFetchTask()));
}

void PhotosViewModel::loadMore()
{
    m_tasks.start(loadNextPage(replaceFetchTask()));
}

// This is a plain function, not a coroutine: with the client gone, the exception leaves at the
// call itself rather than at a later co_await.
QCoro::Task<PhotosResponse> PhotosViewModel::requestPage(int page)
{
    if (!m_client)
        throw CancelledError();
    return m_client->get<PhotosResponse>(QStringLiteral("photos.php"), pageQuery(page), false);
}

QCoro::Task<void> PhotosViewModel::loadPhotos(CancelToken token)
{
    // The paging state gets a test of whether the load is still wanted, the request, and the step
    // that applies the reply. The token is captured by value, as the load outlasts this call.
    return m_paging.run(
        Load::firstPage, [token] { return !token.isCancelled(); }, [this] { return requestPage(1); },
        [this](const PhotosResponse &page) {
            // The first page replaces the whole list: with three pages loaded, the grid falls back
            // to one and currentPage() to 1.
            m_photos = page.photos;
            m_paging.setPage(1, page.hasMore);
            refreshGrid();
        });
}

QCoro::Task<void> PhotosViewModel::loadNextPage(CancelToken token)
{
    // A failure's message shows only while no photos are loaded; the grid stays as it was.
    const int nextPage = currentPage() + 1;
    // The page number is fixed when the load starts and captured by value, so the page requested
    // is also the one recorded, even if another reply changes currentPage() meanwhile.
    return m_paging.run(
        Load::nextPage, [token] { return !token.isCancelled(); },
        [this, nextPage] { return requestPage(nextPage); },
        [this, nextPage](const PhotosResponse &page) {
            // Appended as sent: a photo that moved to a later page is listed again.
            m_photos.append(page.photos);
            m_paging.setPage(nextPage, page.hasMore);
            refreshGrid();
        });
}

void PhotosViewModel::setUploading(bool uploading)
{
    if (uploading == m_isUploading)
        return;
    m_isUploading = uploading;
    Q_EMIT uploadChanged();
}

void PhotosViewModel::selectPhoto(int row)
{
    const FanPhoto *photo = shownPhotoAt(row);
    if (!photo)
        return;
    // deleteLater() keeps the old lightbox model alive until control is back in the event loop, so
    // a view still bound to it does not lose it at once.
    if (m_detail)
        m_detail->deleteLater();
    // The photo is copied, as a refresh of the grid may replace the record that the pointer leads
    // to.
    m_selectedPhoto = *photo;
    // The lightbox steps through every loaded photo, not only those the tab shows.
    m_detail = new PhotoDetailViewModel({m_client, m_authStore, m_firestore, m_deps.siteBaseURL}, *photo,
                                        m_photos, this);
    connect(m_detail, &PhotoDetailViewModel::backRequested, this, &PhotosViewModel::closePhoto);
    // The selection is announced first, so the view can read the new detail before the state turns
    // to Lightbox.
    Q_EMIT selectionChanged();
    Q_EMIT stateChanged();
}

void PhotosViewModel::closePhoto()
{
    if (!m_selectedPhoto)
        return;
    m_selectedPhoto.reset();
    // This slot also runs from the detail's own backRequested signal, where a plain delete would
    // destroy the sender while it is still emitting.
    if (m_detail)
        m_detail->deleteLater();
    m_detail = nullptr;
    // The state first: the view takes the lightbox down before it could read the model it goes
    // with as missing.
    Q_EMIT stateChanged();
    Q_EMIT selectionChanged();
}

void PhotosViewModel::uploadFile(const QUrl &file)
{
    if (file.isEmpty())
        return;
    m_tasks.start(uploadChosenFile(localPath(file)));
}

bool PhotosViewModel::handleDrop(const QList<QUrl> &files, const QVariantList &images)
{
    if (!isSignedIn())
        return false;
    // The uploads run side by side: a drop of two files and one image block starts three. The
    // result true means that the drop was taken, not that an upload succeeded.
    for (const QUrl &file : files)
        m_tasks.start(uploadDroppedFile(localPath(file)));
    for (const QVariant &image : images) {
        // An entry that yields no bytes is passed over without a message.
        const QByteArray data = image.toByteArray();
        // Held to the limit of a picked file; what is too large is let go at once.
        if (data.size() > kMaxChosenImageBytes)
            showUploadMessage(QStringLiteral("Upload failed: ") +
                              chosenImageTooLargeText(QStringLiteral("The dropped image")));
        else if (!data.isEmpty())
            m_tasks.start(uploadDroppedData(data));
    }
    return true;
}

// The path is taken by value, since the coroutine outlives the caller's string. The uploading flag
// goes on before the file is read, so a failed read must put it back; after a good read that falls
// to send().
QCoro::Task<void> PhotosViewModel::uploadChosenFile(QString path)
{
    const QPointer<PhotosViewModel> self(this);
    setUploading(true);
    QByteArray data;
    try {
        data = co_await readChosenImage(path);
    } catch (...) {
        if (!self)
            co_return;
        showUploadMessage(QStringLiteral("Upload failed: ") + errorDescription(std::current_exception()));
        setUploading(false);
        co_return;
    }
    if (!self)
        co_return;
    const QString name = QFileInfo(path).fileName();
    MultipartFormData form;
    form.append(QStringLiteral("photo"), data, name, chosenImageMediaType(name));
    co_await send(std::move(form));
}

QCoro::Task<void> PhotosViewModel::uploadDroppedFile(QString path)
{
    const QPointer<PhotosViewModel> self(this);
    QByteArray data;
    try {
        data = co_await readChosenImage(path);
    } catch (...) {
        // No flag needs putting back here: uploadDroppedData() sets it, and that runs once the
        // file has been read.
        if (self)
            showUploadMessage(QStringLiteral("Upload failed: ") + errorDescription(std::current_exception()));
        co_return;
    }
    if (self)
        co_await uploadDroppedData(std::move(data));
}

QCoro::Task<void> PhotosViewModel::uploadDroppedData(QByteArray data)
{
    // Also a plain function: the flag is set and the form built during the call, before send()
    // starts.
    setUploading(true);
    // A drop carries no file name: the site is told JPEG whatever the bytes hold.
    MultipartFormData form;
    form.append(QStringLiteral("photo"), data, QStringLiteral("dropped.jpg"), QStringLiteral("image/jpeg"));
    return send(std::move(form));
}

// The three ways to fail, a missing client, an exception and a reply that reports an error, are
// gathered into one text and handled after the wait in one place.
QCoro::Task<void> PhotosViewModel::send(MultipartFormData form)
{
    const QPointer<PhotosViewModel> self(this);
    std::optional<QString> failure;
    try {
        if (!m_client)
            throw CancelledError();
        const GenericOKResponse reply = co_await m_client->upload<GenericOKResponse>(
            QStringLiteral("upload-photo.php"), std::move(form), true);
        // A reply that arrives can still be a refusal; its own error text is used when it has one.
        if (reply.failed())
            failure = reply.error.value_or(QStringLiteral("Unknown error"));
    } catch (...) {
        failure = errorDescription(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure) {
        showUploadMessage(QStringLiteral("Upload failed: ") + *failure);
        setUploading(false);
        co_return;
    }
    showUploadMessage(QStringLiteral("Photo uploaded (pending review)"));
    // No copy of this fresh token is kept, so neither a retry nor retire() cancels the reload. The
    // uploading flag stays on until it ends.
    co_await loadPhotos(CancelToken());
    if (self)
        setUploading(false);
}

void PhotosViewModel::showUploadMessage(const QString &text)
{
    m_uploadMessage = text;
    Q_EMIT uploadChanged();
    // Each message starts its own 3-second wait: one shown 2 seconds after another goes after 1
    // second, when the first wait ends.
    m_tasks.startForView(clearUploadMessageLater());
}

QCoro::Task<void> PhotosViewModel::clearUploadMessageLater()
{
    // Never cancelled: it clears whatever message is shown when it ends, a newer one included.
    const QPointer<PhotosViewModel> self(this);
    // The clock is a plain pointer used without a test, so the dependencies must supply one that
    // lasts through the wait.
    Clock *clock = m_deps.clock;
    // A sleep that throws counts as one that ended: the message is cleared either way.
    try {
        co_await clock->sleep(kUploadMessageTime);
    } catch (...) {
    }
    if (!self)
        co_return;
    m_uploadMessage.reset();
    Q_EMIT uploadChanged();
}
