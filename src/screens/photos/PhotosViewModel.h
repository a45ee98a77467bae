#pragma once

#include "APIClient.h"
#include "CancelToken.h"
#include "FanPhoto.h"
#include "PagedListState.h"
#include "PhotoDetailViewModel.h"
#include "PhotoListModel.h"
#include "PhotoRowModel.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class AuthStore;
class Clock;
class FirestoreManager;
class MultipartFormData;
struct PhotosResponse;

// The Photos tab: the fan-photo grid loaded page by page from "photos.php", its tabs, the
// upload by file or drop with its banner, and the lightbox of the selected photo. Loads of the
// first page run side by side (appearance, "Retry", the reload after an upload) and apply in
// the order their replies arrive; only "Retry" and "Load More" cancel the one they replace.
class PhotosViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each photo gallery")
    Q_PROPERTY(PhotoListModel *photos READ photoList CONSTANT)
    Q_PROPERTY(PhotoRowModel *photoRows READ photoRows CONSTANT)
    Q_PROPERTY(int photoTab READ photoTabValue WRITE setPhotoTabValue NOTIFY photoTabChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY selectionChanged)
    Q_PROPERTY(PhotoDetailViewModel *detail READ detail NOTIFY selectionChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY uploadChanged)
    Q_PROPERTY(QString uploadMessage READ uploadMessageText NOTIFY uploadChanged)
public:
    enum class PhotoTab { all, mine, liked };
    Q_ENUM(PhotoTab)
    enum DisplayState { Lightbox, Loading, Failed, Content };
    Q_ENUM(DisplayState)
    static constexpr int kPageSize = 30;

    struct Dependencies
    {
        APIClient *client = nullptr;
        Clock *clock = nullptr;
        AuthStore *authStore = nullptr;
        FirestoreManager *firestore = nullptr;
        QUrl siteBaseURL;
    };

    explicit PhotosViewModel(const Dependencies &deps, QObject *parent = nullptr);
    ~PhotosViewModel() override;

    PhotoListModel *photoList() const { return m_grid; }
    // The same photos in rows, as the grid lays them out.
    PhotoRowModel *photoRows() const { return m_rows; }
    // Every photo received, in the order received.
    const QList<FanPhoto> &photos() const { return m_photos; }
    // What the grid shows: `photos` narrowed by the tab.
    QList<FanPhoto> filteredPhotos() const;
    PhotoTab photoTab() const { return m_photoTab; }
    void setPhotoTab(PhotoTab tab);
    bool isSignedIn() const;
    bool isLoading() const { return m_paging.isLoading(); }
    std::optional<QString> errorMessage() const { return m_paging.errorMessage(); }
    bool hasMore() const { return m_paging.hasMorePages(); }
    int currentPage() const { return m_paging.currentPage(); }
    DisplayState displayState() const;
    QString title() const;
    std::optional<FanPhoto> selectedPhoto() const { return m_selectedPhoto; }
    PhotoDetailViewModel *detail() const { return m_detail; }
    bool isUploading() const { return m_isUploading; }
    std::optional<QString> uploadMessage() const { return m_uploadMessage; }

    Q_INVOKABLE QString tabLabel(int tab) const;
    // The full-size image a cell's menu opens (empty when there is none) and its page link.
    Q_INVOKABLE QString imageLinkAt(int row) const;
    Q_INVOKABLE QString photoLinkAt(int row) const;

    // The view was shown: the first page, as a load of the view's own.
    Q_INVOKABLE void appear();
    // The view is gone: its appearance load applies nothing more; loads and uploads the member
    // started run to their end, then the model deletes itself.
    void retire();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void selectPhoto(int row);
    Q_INVOKABLE void closePhoto();

    // A file chosen in the open panel.
    Q_INVOKABLE void uploadFile(const QUrl &file);
    // A drop on the grid: every dropped file and every block of image data is uploaded as
    // "dropped.jpg", each on its own. Refused (false) while nobody is signed in.
    Q_INVOKABLE bool handleDrop(const QList<QUrl> &files, const QVariantList &images);

Q_SIGNALS:
    void photoTabChanged();
    void signedInChanged();
    void stateChanged();
    void selectionChanged();
    void uploadChanged();

private:
    using Load = PagedListState::Load;

    void refreshGrid();
    QCoro::Task<PhotosResponse> requestPage(int page);
    QCoro::Task<void> loadPhotos(CancelToken token);
    QCoro::Task<void> loadNextPage(CancelToken token);
    CancelToken replaceFetchTask();
    QCoro::Task<void> uploadChosenFile(QString path);
    QCoro::Task<void> uploadDroppedFile(QString path);
    QCoro::Task<void> uploadDroppedData(QByteArray data);
    QCoro::Task<void> send(MultipartFormData form);
    void showUploadMessage(const QString &text);
    QCoro::Task<void> clearUploadMessageLater();
    void setUploading(bool uploading);

    int photoTabValue() const { return int(m_photoTab); }
    void setPhotoTabValue(int tab);
    QString errorMessageText() const { return m_paging.errorMessageText(); }
    QString uploadMessageText() const { return m_uploadMessage.value_or(QString()); }
    const FanPhoto *shownPhotoAt(int row) const;

    Dependencies m_deps;
    QPointer<APIClient> m_client;
    QPointer<AuthStore> m_authStore;
    QPointer<FirestoreManager> m_firestore;
    PhotoListModel *m_grid;
    PhotoRowModel *m_rows;

    QList<FanPhoto> m_photos;
    // One flag for every load: the first page's and the next one's.
    PagedListState m_paging{this, [this] { Q_EMIT stateChanged(); }, PagedListState::Flags::shared};
    bool m_isUploading = false;
    std::optional<QString> m_uploadMessage;
    std::optional<FanPhoto> m_selectedPhoto;
    PhotoTab m_photoTab = PhotoTab::all;
    QPointer<PhotoDetailViewModel> m_detail;

    CancelToken m_fetchToken;      // the last "Retry" or "Load More"
    CancelToken m_appearanceToken; // the view's own load
    TaskKeeper m_tasks{this};
};
