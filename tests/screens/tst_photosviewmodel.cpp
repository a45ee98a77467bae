/*
 * Runs the photo gallery and its lightbox against a fake site, a fake document store and a
 * hand-driven clock, and checks both what the models expose and what they send. Each test, and
 * each row of its data table, gets a fresh fixture from init() with working default replies; a
 * test then queues, replaces or holds a reply to force the case it wants. Models are built from
 * that fixture by makeGallery() or makeLightbox(), driven through their public calls, and watched
 * with QTRY_ macros because replies arrive through the event loop. Held replies fix the order of
 * events: a test waits for heldCount(), acts, then calls releaseHeld(). Where nothing should
 * happen, Quiet::watch() comes before the check so that a late effect has a chance to show.
 */
#include "ChosenImage.h"
#include "DecodeOutcome.h"
#include "PhotoDetailViewModel.h"
#include "PhotoLinks.h"
#include "PhotosViewModel.h"
#include "PickedFiles.h"
#include "PlayerFixture.h"
#include "Quiet.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Registers the type with Qt's meta-type system, through which QTest::addColumn and QFETCH store
// replies in the data tables and check their type.
Q_DECLARE_METATYPE(FakeReply)

namespace {

// Replies are registered under "/api/" plus one of these names, while requests() looks them up by
// the bare name.
const QString kPhotos = QStringLiteral("photos.php");
const QString kUpload = QStringLiteral("upload-photo.php");
const QString kComments = QStringLiteral("photo-comments.php");

// The smallest record the tests use. Names, view counts, captions and image links are left out, so
// a data row that needs one adds it with withKey() and the rest stay absent.
QJsonObject photoJson(int id, const QString &uid = QStringLiteral("someone"))
{
    return {{"id", id}, {"uid", uid}, {"thumbUrl", QString("/t/%1.jpg").arg(id)}};
}

// Goes through the JSON decoder instead of filling in a FanPhoto by hand, so lightbox tests see
// absent and empty fields just as decoding leaves them.
FanPhoto photo(const QJsonObject &json)
{
    return JsonField::decode<FanPhoto>(JsonObject(json, {}));
}

// Ids run from 1 to count, so the photo at index i has id i + 1; lightboxStepsAndKeys() relies on
// that. A count of 0 gives an empty list.
QList<FanPhoto> photos(int count)
{
    QList<FanPhoto> list;
    for (int i = 1; i <= count; ++i)
        list.append(photo(photoJson(i)));
    return list;
}

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The name, file name and media type of the one part of an upload, as sent.
QStringList partHeaders(const RecordedRequest &r)
{
    // Cuts from the first Content-Disposition to the blank line that ends the part's headers, then
    // splits on CRLF. The result is one string per header in the order sent, so comparing it also
    // checks that order and that no further header follows.
    const QByteArray body = r.body;
    const qsizetype start = body.indexOf("Content-Disposition");
    const qsizetype end = body.indexOf("\r\n\r\n", start);
    return QString::fromUtf8(body.mid(start, end - start)).split("\r\n");
}

} // namespace

class TestPhotosViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls initTestCase() once, but init() and cleanup() around every test and every data
    // row, so no reply, request or sign-in carries over from one row to the next.
    void initTestCase();
    void init();
    void cleanup();
    void pagesAppendAsSentWithDuplicates();
    void failedFirstPageShowsRetry_data();
    void failedFirstPageShowsRetry();
    void failedNextPageKeepsTheGrid();
    void loadMoreAndRetryCancelTheHeldLoad();
    void tabsFollowTheSessionAndLikes();
    void imageAndPageLinks_data();
    void imageAndPageLinks();
    void uploadedFileParts_data();
    void uploadedFileParts();
    void dropsUploadEachItemAsJpeg();
    void droppedImagesAreHeldToTheFileLimit_data();
    void droppedImagesAreHeldToTheFileLimit();
    void uploadFailures_data();
    void uploadFailures();
    void pickedFilesAreReadWithinLimits_data();
    void pickedFilesAreReadWithinLimits();
    void earlierBannerTimerClearsANewerMessage();
    void lightboxStepsAndKeys_data();
    void lightboxStepsAndKeys();
    void lightboxShowsTheWholeLoadedList();
    void uploaderLine_data();
    void uploaderLine();
    void likeFromTheLightbox();
    void commentsFollowThePhotoShown();
    void commentTrim_data();
    void commentTrim();
    void commentPostOutcomes_data();
    void commentPostOutcomes();
    void postFinishesForItsPhotoAfterAStep();
    void tasksOutliveNoModel();

private:
    std::unique_ptr<PhotosViewModel> makeGallery();
    // Takes the opening photo and the list separately, so a test can open on a photo the list does
    // not hold.
    std::unique_ptr<PhotoDetailViewModel> makeLightbox(const FanPhoto &initial, const QList<FanPhoto> &list);
    void servePages(int total, int overlap = 0);
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        return m_f->requests(method, path);
    }
    QUrl writeFile(const QString &name, const QByteArray &data);

    QTemporaryDir m_config;
    // Shared by the whole run and not emptied between tests. Writing "a.jpg" again replaces the
    // earlier content, and "gone.jpg" must stay a name that no test writes.
    QTemporaryDir m_files;
    std::unique_ptr<PlayerFixture> m_f;
};

void TestPhotosViewModel::initTestCase()
{
    // Has to be set before the first init() builds a fixture, so that configuration looked up
    // through this variable lands in a temporary directory and not in the user's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestPhotosViewModel::init()
{
    m_f = std::make_unique<PlayerFixture>();
    // 45 photos make one full page of 30 with more to come and a last page of 15. Tests that need
    // other pages call servePages() again, which replaces this handler.
    servePages(45);
    m_f->site.setReply("POST", "/api/" + kUpload, FakeReply::json(R"({"ok":true})"));
    m_f->site.setReply("POST", "/api/" + kComments, FakeReply::json(R"({"ok":true})"));
    // Each photo gets one comment naming its own id, for example id 20 and body "on 2" for photo
    // 2, so a test can tell whose comments are on show.
    m_f->site.setHandler("GET", "/api/" + kComments, [](const RecordedRequest &r) {
        const QString id = r.query.value("photo_id");
        return FakeReply::json(
            json({{"comments",
                   QJsonArray{QJsonObject{{"id", id.toInt() * 10}, {"uid", "u"}, {"body", "on " + id}}}}}));
    });
}

void TestPhotosViewModel::cleanup()
{
    // The models are locals of the test functions and hold plain pointers into the fixture, so
    // they are gone before it is destroyed here.
    m_f.reset();
}

// Pages of 30 from `total` photos; with `overlap`, page 2 starts that many photos early, as
// when new uploads shift the pages.
void TestPhotosViewModel::servePages(int total, int overlap)
{
    m_f->site.setHandler("GET", "/api/" + kPhotos, [total, overlap](const RecordedRequest &r) {
        const int page = r.query.value("page").toInt();
        // Page 1 always starts at 0. With a total of 50 and an overlap of 2, page 2 starts at 30 -
        // 2 = 28 and sends ids 29 to 50, which is 22 photos; 28 + 30 is not below 50, so hasMore
        // is false.
        const int first = (page - 1) * 30 - (page > 1 ? overlap : 0);
        QJsonArray list;
        // An odd index means an even id, so photos 2, 4, 6 and so on belong to "uid-7", the uid
        // the signed-in member is expected to have. That makes 15 of the first 30.
        for (int i = first; i < std::min(total, first + 30); ++i)
            list.append(photoJson(i + 1, i % 2 ? "uid-7" : "other"));
        return FakeReply::json(json({{"photos", list}, {"hasMore", first + 30 < total}, {"total", total}}));
    });
}

std::unique_ptr<PhotosViewModel> TestPhotosViewModel::makeGallery()
{
    auto model = std::make_unique<PhotosViewModel>(
        PhotosViewModel::Dependencies{m_f->client.get(), &m_f->clock, m_f->store.get(), m_f->firestore.get(),
                                      m_f->settings->siteBaseURL()});
    // Watches the list model for as long as the gallery lives and fails the running test if its
    // row signals and contents disagree. The gallery is its parent and deletes it.
    new QAbstractItemModelTester(model->photoList(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    return model;
}

std::unique_ptr<PhotoDetailViewModel> TestPhotosViewModel::makeLightbox(const FanPhoto &initial,
                                                                        const QList<FanPhoto> &list)
{
    return std::make_unique<PhotoDetailViewModel>(
        PhotoDetailViewModel::Dependencies{m_f->client.get(), m_f->store.get(), m_f->firestore.get(),
                                           m_f->settings->siteBaseURL()},
        initial, list);
}

QUrl TestPhotosViewModel::writeFile(const QString &name, const QByteArray &data)
{
    // Returns an empty URL if the file cannot be opened. The data is flushed when the QFile closes
    // on return, before the caller hands the URL to a model.
    QFile file(m_files.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(data);
    return QUrl::fromLocalFile(file.fileName());
}

// Pages are joined exactly as the site sends them: 30 photos plus the 22 of the overlapping second
// page make 52, with no removal of repeated ids.
void TestPhotosViewModel::pagesAppendAsSentWithDuplicates()
{
    servePages(50, 2);
    auto model = makeGallery();
    QCOMPARE(model->displayState(), PhotosViewModel::Content); // before the first load starts
    model->appear();
    QCOMPARE(model->displayState(), PhotosViewModel::Loading);
    QTRY_COMPARE(model->photoList()->rowCount(), 30);
    QCOMPARE(model->displayState(), PhotosViewModel::Content);
    QVERIFY(model->hasMore());
    model->loadMore();
    QTRY_VERIFY(!model->isLoading());
    // Page 2 repeats photos 29 and 30: both stay, twice each.
    QCOMPARE(model->photos().size(), 52);
    // Index 30 is the first photo of page 2, which starts again at id 29; index 31 is therefore id
    // 30.
    QCOMPARE(model->photos().at(30).id, 29);
    QCOMPARE(model->photoList()->data(model->photoList()->index(31), PhotoListModel::PhotoIdRole), 30);
    QCOMPARE(model->currentPage(), 2);
    QVERIFY(!model->hasMore());

    const auto sent = requests("GET", kPhotos);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).query, (QMap<QString, QString>{{"page", "1"}, {"limit", "30"}}));
    QCOMPARE(sent.at(1).query, (QMap<QString, QString>{{"page", "2"}, {"limit", "30"}}));
    QVERIFY(!sent.at(0).hasHeader("Authorization"));

    // A reload after an upload starts over at page 1.
    m_f->site.clearRequests();
    // Uploading needs a signed-in member, while the page requests checked above went out without
    // an Authorization header.
    QVERIFY(m_f->signIn());
    model->uploadFile(writeFile("a.jpg", "jpeg"));
    QTRY_VERIFY(!model->isUploading());
    // The reload replaces the list instead of adding to it: 30 photos, not 52 + 30. Waiting for
    // isUploading() to clear is enough because the upload counts as running until its reload has
    // ended.
    QCOMPARE(model->photos().size(), 30);
    QCOMPARE(model->currentPage(), 1);
}

void TestPhotosViewModel::failedFirstPageShowsRetry_data()
{
    QTest::addColumn<FakeReply>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("server error") << FakeReply::json(R"({"error":"x"})", 500) << "Server error (500)";
    // The reply parses and has status 200, but without "total" it cannot be decoded, so it must
    // count as a failed load and not as an empty gallery.
    QTest::newRow("no total") << FakeReply::json(R"({"photos":[],"hasMore":false})")
                              << "The data couldn’t be read because it is missing.";
}

void TestPhotosViewModel::failedFirstPageShowsRetry()
{
    QFETCH(FakeReply, failure);
    QFETCH(QString, message);
    // The queued reply serves one request only. The retry then reaches the handler set in init()
    // and succeeds.
    m_f->site.queueReply("GET", "/api/" + kPhotos, failure);
    auto model = makeGallery();
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), PhotosViewModel::Failed);
    // The decoding error is only required to be non-empty; the server error has to match word for
    // word.
    if (!message.startsWith("The data"))
        QCOMPARE(model->errorMessage(), message);
    QVERIFY(!model->errorMessage()->isEmpty());
    model->retry();
    QTRY_COMPARE(model->photoList()->rowCount(), 30);
    QCOMPARE(model->displayState(), PhotosViewModel::Content);
    QVERIFY(!model->errorMessage());
}

// A failure after the first page is reported through errorMessage() only: the state stays Content,
// and the photos, the page number and hasMore are kept. Since currentPage() stays 1, the next
// loadMore() asks for page 2 again and brings the list to 45.
void TestPhotosViewModel::failedNextPageKeepsTheGrid()
{
    auto model = makeGallery();
    model->appear();
    QTRY_COMPARE(model->photoList()->rowCount(), 30);
    m_f->site.queueReply("GET", "/api/" + kPhotos, FakeReply::json("{}", 503));
    model->loadMore();
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->errorMessage(), "Server error (503)");
    QCOMPARE(model->displayState(), PhotosViewModel::Content);
    QCOMPARE(model->photoList()->rowCount(), 30);
    QCOMPARE(model->currentPage(), 1);
    QVERIFY(model->hasMore());
    model->loadMore(); // the same page again
    QTRY_COMPARE(model->photoList()->rowCount(), 45);
    QCOMPARE(requests("GET", kPhotos).last().query.value("page"), "2");
}

void TestPhotosViewModel::loadMoreAndRetryCancelTheHeldLoad()
{
    auto model = makeGallery();
    model->appear();
    QTRY_COMPARE(model->photoList()->rowCount(), 30);
    // The held reply differs from the defaults in every field. If it were applied after the
    // cancel, the photo count, the page number or hasMore would give it away.
    m_f->site.queueReply(
        "GET", "/api/" + kPhotos,
        FakeReply::json(json({{"photos", QJsonArray{photoJson(99)}}, {"hasMore", false}, {"total", 1}}))
            .held());
    model->loadMore();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    model->retry(); // cancels the next page
    QTRY_VERIFY(!model->isLoading());
    m_f->site.releaseHeld();
    // Leaves time for the released reply to reach the model, so the checks below show that it was
    // dropped and not merely late.
    Quiet::watch();
    QCOMPARE(model->photos().size(), 30);
    QCOMPARE(model->currentPage(), 1);
    QVERIFY(model->hasMore());
}

// Tabs filter the photos already loaded. Sign-in and likes change the visible rows without a new
// page request, which the single GET counted at the end confirms.
void TestPhotosViewModel::tabsFollowTheSessionAndLikes()
{
    auto model = makeGallery();
    model->appear();
    QTRY_COMPARE(model->photoList()->rowCount(), 30);
    QVERIFY(!model->isSignedIn());
    model->setPhotoTab(PhotosViewModel::PhotoTab::mine);
    QCOMPARE(model->photoList()->rowCount(), 0); // nobody to own them
    QSignalSpy signedIn(model.get(), &PhotosViewModel::signedInChanged);
    QVERIFY(m_f->signIn());
    QVERIFY(model->isSignedIn());
    QVERIFY(!signedIn.isEmpty());
    QCOMPARE(model->photoList()->rowCount(), 15); // every other photo is the member's
    QCOMPARE(model->photoList()->data(model->photoList()->index(0), PhotoListModel::PhotoIdRole), 2);

    model->setPhotoTab(PhotosViewModel::PhotoTab::liked);
    QCOMPARE(model->photoList()->rowCount(), 0);
    // Photo 5 is liked before photo 2, yet row 0 shows photo 2: the tab keeps the order of the
    // gallery, not the order of liking.
    QCoro::waitFor(m_f->firestore->togglePhotoLike(PlayerFixture::member().uid, 5));
    QCoro::waitFor(m_f->firestore->togglePhotoLike(PlayerFixture::member().uid, 2));
    QCOMPARE(model->photoList()->rowCount(), 2);
    QCOMPARE(model->photoList()->data(model->photoList()->index(0), PhotoListModel::PhotoIdRole), 2);

    // Opening from a tab still steps through every loaded photo.
    model->selectPhoto(1);
    QCOMPARE(model->displayState(), PhotosViewModel::Lightbox);
    QCOMPARE(model->title(), QString());
    QCOMPARE(model->detail()->currentIndex(), 4);
    QCOMPARE(model->detail()->positionText(), "5 of 30");
    model->detail()->back();
    QCOMPARE(model->displayState(), PhotosViewModel::Content);
    QCOMPARE(model->title(), "Fan Photos");
    QVERIFY(!model->detail());

    QVERIFY(m_f->signOut());
    QCOMPARE(model->photoList()->rowCount(), 2); // the liked ids stay after sign-out
    model->setPhotoTab(PhotosViewModel::PhotoTab::mine);
    QCOMPARE(model->photoList()->rowCount(), 0);
    QCOMPARE(requests("GET", kPhotos).size(), 1); // tabs send nothing
}

// Only an absent original falls back to photoUrl. An original that is present but empty gives no
// link at all, as does an address whose scheme is not a web one.
void TestPhotosViewModel::imageAndPageLinks_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("image");
    const QJsonObject base = photoJson(42);
    const QString site = "http://127.0.0.1:"; // the fixture's site base, port follows
    QTest::newRow("original first") << withKey(withKey(base, "origUrl", "/o.jpg"), "photoUrl", "/p.jpg")
                                    << "/o.jpg";
    QTest::newRow("no original: the photo")
        << withKey(base, "photoUrl", "https://cdn.example.org/p.jpg") << "https://cdn.example.org/p.jpg";
    QTest::newRow("empty original: nothing")
        << withKey(withKey(base, "origUrl", ""), "photoUrl", "/p.jpg") << "";
    QTest::newRow("neither") << base << "";
    QTest::newRow("not a web address") << withKey(base, "origUrl", "httpx://host/a.jpg") << "";
}

void TestPhotosViewModel::imageAndPageLinks()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, image);
    const QString siteBase = m_f->settings->siteBaseURL().toString();
    // A path starting with a slash is joined to the site's base; a full address or an empty result
    // is expected unchanged.
    const QString expected = image.startsWith('/') ? siteBase + image : image;
    m_f->site.setReply(
        "GET", "/api/" + kPhotos,
        FakeReply::json(json({{"photos", QJsonArray{record}}, {"hasMore", false}, {"total", 1}})));
    auto model = makeGallery();
    model->appear();
    QTRY_COMPARE(model->photoList()->rowCount(), 1);
    QCOMPARE(model->imageLinkAt(0), expected);
    QCOMPARE(model->photoLinkAt(0), siteBase + "/fan-photos/42");
    QCOMPARE(model->photoList()->data(model->photoList()->index(0), PhotoListModel::ThumbnailRole).toUrl(),
             QUrl(siteBase + "/t/42.jpg"));
    // The lightbox must show the same image that the grid's link names, including no image when
    // that link is empty.
    model->selectPhoto(0);
    QCOMPARE(model->detail()->imageURL().toString(), expected);
}

// The media type follows the file extension, whatever its case, and falls back to JPEG without
// one. The bytes written are the same plain text in each row, so content cannot decide it.
void TestPhotosViewModel::uploadedFileParts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mediaType");
    QTest::newRow("PNG in capitals") << "Stage Shot.PNG"
                                     << "image/png";
    QTest::newRow("heic") << "crowd.heic"
                          << "image/heic";
    QTest::newRow("jpeg") << "a.jpeg"
                          << "image/jpeg";
    QTest::newRow("no extension") << "noext"
                                  << "image/jpeg";
}

void TestPhotosViewModel::uploadedFileParts()
{
    QFETCH(QString, name);
    QFETCH(QString, mediaType);
    QVERIFY(m_f->signIn());
    auto model = makeGallery();
    QSignalSpy changes(model.get(), &PhotosViewModel::uploadChanged);
    // appear() is never called here, so the 30 photos found afterwards can only come from the
    // reload that follows a successful upload.
    model->uploadFile(writeFile(name, "image bytes"));
    QVERIFY(model->isUploading());
    QTRY_VERIFY(!model->isUploading());
    QCOMPARE(model->uploadMessage(), "Photo uploaded (pending review)");
    // The reload ended before the upload did.
    QCOMPARE(model->photos().size(), 30);
    const auto sent = requests("POST", kUpload);
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().hasHeader("Authorization"));
    QVERIFY(sent.first().header("Content-Type").startsWith("multipart/form-data; boundary="));
    QCOMPARE(partHeaders(sent.first()),
             QStringList({"Content-Disposition: form-data; name=\"photo\"; filename=\"" + name + "\"",
                          "Content-Type: " + mediaType}));
    // The part's content must stand unaltered between the blank line after its headers and the
    // line break before the closing boundary.
    QVERIFY(sent.first().body.contains("\r\n\r\nimage bytes\r\n"));
}

void TestPhotosViewModel::dropsUploadEachItemAsJpeg()
{
    auto model = makeGallery();
    // Signed out, the drop is refused through the return value and nothing is sent, neither for
    // the file nor for the raw image data.
    QVERIFY(!model->handleDrop({writeFile("x.png", "png")}, {QByteArray("a")}));
    Quiet::watch();
    QCOMPARE(requests("POST", kUpload).size(), 0);

    QVERIFY(m_f->signIn());
    // Holding the replies proves that the uploads overlap: if they ran one after another,
    // heldCount() would stop at 1.
    m_f->site.setReply("POST", "/api/" + kUpload, FakeReply::json(R"({"ok":true})").held());
    QVERIFY(
        model->handleDrop({writeFile("x.png", "png-bytes")}, {QByteArray("heic-bytes"), QByteArray("gif")}));
    QTRY_COMPARE(m_f->site.heldCount(), 3); // all at once
    QVERIFY(model->isUploading());
    QVERIFY(model->handleDrop({}, {})); // accepted while uploading
    QStringList bodies;
    for (const RecordedRequest &r : requests("POST", kUpload)) {
        // Dropped items all go out under the same name and type, even "x.png"; a file passed to
        // uploadFile() keeps its own.
        QCOMPARE(partHeaders(r), QStringList({"Content-Disposition: form-data; name=\"photo\"; "
                                              "filename=\"dropped.jpg\"",
                                              "Content-Type: image/jpeg"}));
        // Split on line feeds, the body is the boundary, two headers, a blank line and then the
        // content at index 4; trimming removes the carriage return. This works only because the
        // test contents have no line breaks.
        bodies.append(QString::fromUtf8(r.body.split('\n').at(4)).trimmed());
    }
    // The three uploads run side by side, so the order in which they arrive is not fixed.
    bodies.sort();
    QCOMPARE(bodies, QStringList({"gif", "heic-bytes", "png-bytes"}));
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model->isUploading());
}

// The limit is inclusive: exactly kMaxChosenImageBytes is sent, and one byte more is refused
// before any request is made.
void TestPhotosViewModel::droppedImagesAreHeldToTheFileLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("at the limit") << kMaxChosenImageBytes << "Photo uploaded (pending review)";
    QTest::newRow("one byte over")
        << kMaxChosenImageBytes + 1
        << "Upload failed: The dropped image is too large: the site takes photos smaller than 15 MB.";
}

void TestPhotosViewModel::droppedImagesAreHeldToTheFileLimit()
{
    QFETCH(qint64, size);
    QFETCH(QString, message);
    const bool sent = size <= kMaxChosenImageBytes;
    QVERIFY(m_f->signIn());
    auto model = makeGallery();
    // An oversized image is still accepted as a drop. The refusal comes later, as an upload
    // message.
    QVERIFY(model->handleDrop({}, {QByteArray(size, 'x')}));
    QTRY_COMPARE(model->uploadMessage(), message);
    QTRY_VERIFY(!model->isUploading());
    const auto uploads = requests("POST", kUpload);
    QCOMPARE(uploads.size(), sent ? 1 : 0);
    // The multipart boundary and headers come on top of the image, so the body is larger than the
    // image alone.
    if (sent)
        QVERIFY(uploads.first().body.size() > size);
}

// A reply with status 200 can still be a refusal: "ok" set to false fails the upload, with the
// site's text if it gives one and "Unknown error" if not. In the unreadable row the reply is never
// used, because the file fails before anything is sent.
void TestPhotosViewModel::uploadFailures_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("message");
    QTest::newRow("too large") << FakeReply::json("{}", 413) << true << "Upload failed: Server error (413)";
    QTest::newRow("ok false with text")
        << FakeReply::json(R"({"ok":false,"error":"Too big"})") << true << "Upload failed: Too big";
    QTest::newRow("ok false") << FakeReply::json(R"({"ok":false})") << true << "Upload failed: Unknown error";
    QTest::newRow("unreadable file") << FakeReply() << false << "Upload failed: No such file or directory";
}

void TestPhotosViewModel::uploadFailures()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, readable);
    QFETCH(QString, message);
    QVERIFY(m_f->signIn());
    m_f->site.setReply("POST", "/api/" + kUpload, reply);
    auto model = makeGallery();
    model->appear();
    QTRY_COMPARE(model->photoList()->rowCount(), 30);
    const QUrl file = readable ? writeFile("a.jpg", "x") : QUrl::fromLocalFile(m_files.filePath("gone.jpg"));
    model->uploadFile(file);
    QTRY_VERIFY(!model->isUploading());
    QCOMPARE(model->uploadMessage(), message);
    QCOMPARE(requests("POST", kUpload).size(), readable ? 1 : 0);
    // The one GET is the load from appear(). Only a successful upload reloads the gallery.
    QCOMPARE(requests("GET", kPhotos).size(), 1); // no reload
    QCOMPARE(model->photoList()->rowCount(), 30);
}

// A link is followed to what it points at: one to a regular photo uploads, one to a device is
// refused. The pipe and the device matter because reading them to the end might never finish.
void TestPhotosViewModel::pickedFilesAreReadWithinLimits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const QString notAFile = QStringLiteral("Upload failed: “photo.jpg” is not an ordinary file.");
    QTest::newRow("a link to a photo") << int(PickedFiles::LinkToFile) << "Photo uploaded (pending review)";
    QTest::newRow("pipe") << int(PickedFiles::Pipe) << notAFile;
    QTest::newRow("link to /dev/zero") << int(PickedFiles::LinkToZero) << notAFile;
    QTest::newRow("folder") << int(PickedFiles::Folder) << notAFile;
    QTest::newRow("over the cap")
        << int(PickedFiles::OverTheCap)
        << "Upload failed: “photo.jpg” is too large: the site takes photos smaller than 15 MB.";
    QTest::newRow("missing") << int(PickedFiles::Missing) << "Upload failed: No such file or directory";
}

// Runs each kind of file through uploadFile() and then handleDrop(), which must apply the same
// checks and give the same messages.
void TestPhotosViewModel::pickedFilesAreReadWithinLimits()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    const bool sent = kind == PickedFiles::LinkToFile;
    PickedFiles files;
    const QUrl file = QUrl::fromLocalFile(files.make(PickedFiles::Kind(kind), QStringLiteral("photo.jpg")));
    QVERIFY(m_f->signIn());
    auto model = makeGallery();
    model->uploadFile(file);
    QTRY_VERIFY(!model->isUploading());
    QCOMPARE(model->uploadMessage(), message);

    // The same file dropped onto the gallery.
    m_f->clock.advance(3000);
    QVERIFY(!model->uploadMessage());
    QVERIFY(model->handleDrop({file}, {}));
    QTRY_COMPARE(model->uploadMessage(), message);
    QTRY_VERIFY(!model->isUploading());
    const auto uploads = requests("POST", kUpload);
    // One upload from picking and one from dropping, or none if the file was refused.
    QCOMPARE(uploads.size(), sent ? 2 : 0);
    for (const RecordedRequest &r : uploads)
        QVERIFY(r.body.contains("\r\n\r\n" + PickedFiles::fileContent() + "\r\n"));
}

// Each message starts its own 3-second wait, and a wait that ends clears whatever is showing. The
// first message starts at 0 ms and the second at 2000 ms; the second is still there at 2999 ms and
// goes at 3000 ms, after only 1 second. Its own wait ends at 5000 ms with nothing left to clear.
void TestPhotosViewModel::earlierBannerTimerClearsANewerMessage()
{
    QVERIFY(m_f->signIn());
    auto model = makeGallery();
    m_f->site.queueReply("POST", "/api/" + kUpload, FakeReply::json("{}", 500));
    model->uploadFile(writeFile("a.jpg", "x"));
    QTRY_VERIFY(!model->isUploading());
    QCOMPARE(model->uploadMessage(), "Upload failed: Server error (500)");
    m_f->clock.advance(2000);
    QVERIFY(model->uploadMessage());
    model->uploadFile(writeFile("b.jpg", "y"));
    QTRY_VERIFY(!model->isUploading());
    QCOMPARE(model->uploadMessage(), "Photo uploaded (pending review)");
    m_f->clock.advance(999);
    QVERIFY(model->uploadMessage());
    m_f->clock.advance(1); // the first message's 3 s
    QVERIFY(!model->uploadMessage());
    m_f->clock.advance(3000);
    QVERIFY(!model->uploadMessage());
}

// Stepping stops at both ends and does not wrap. With 3 photos opened on the first, "<>" stays at
// 0 and then moves to 1, giving "2 of 3". With one photo or none the position text is empty.
void TestPhotosViewModel::lightboxStepsAndKeys_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("initialId");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<QString>("keys"); // "<" previous, ">" next
    QTest::addColumn<int>("endIndex");
    QTest::addColumn<QString>("position");
    QTest::newRow("first: back stays") << 3 << 1 << 0 << "<" << 0 << "1 of 3";
    QTest::newRow("first, then next") << 3 << 1 << 0 << "<>" << 1 << "2 of 3";
    QTest::newRow("last: next stays") << 3 << 3 << 2 << ">>" << 2 << "3 of 3";
    QTest::newRow("one photo") << 1 << 1 << 0 << "<>" << 0 << "";
    // A photo missing from a non-empty list is replaced by the list's first, so photo 9 opens as
    // photo 1. With an empty list the photo passed in stays on show.
    QTest::newRow("not in the list") << 3 << 9 << 0 << "" << 0 << "1 of 3";
    QTest::newRow("empty list") << 0 << 9 << 0 << "<>" << 0 << "";
}

void TestPhotosViewModel::lightboxStepsAndKeys()
{
    QFETCH(int, count);
    QFETCH(int, initialId);
    QFETCH(int, startIndex);
    QFETCH(QString, keys);
    QFETCH(int, endIndex);
    QFETCH(QString, position);
    auto box = makeLightbox(photo(photoJson(initialId)), photos(count));
    QCOMPARE(box->currentIndex(), startIndex);
    for (QChar key : keys)
        QVERIFY(key == u'<' ? box->goPrevious() : box->goNext()); // handled even at the ends
    QCOMPARE(box->currentIndex(), endIndex);
    QCOMPARE(box->positionText(), position);
    // Ids are index + 1 in a filled list; with an empty one the current photo is still the initial
    // one.
    QCOMPARE(box->currentPhoto().id, count ? endIndex + 1 : initialId);
    QCOMPARE(box->canGoPrevious(), endIndex > 0);
    QCOMPARE(box->canGoNext(), endIndex < count - 1);
    QSignalSpy back(box.get(), &PhotoDetailViewModel::backRequested);
    box->back();
    QCOMPARE(back.size(), 1);
}

// The lightbox finds its place by photo id, and the first match wins. Row 30 holds the repeated
// photo 29, whose first copy is at index 28, while the total still counts both copies.
void TestPhotosViewModel::lightboxShowsTheWholeLoadedList()
{
    servePages(50, 2);
    auto model = makeGallery();
    model->appear();
    QTRY_COMPARE(model->photoList()->rowCount(), 30);
    model->loadMore();
    QTRY_COMPARE(model->photoList()->rowCount(), 52);
    // The second copy of photo 29 opens on the first.
    model->selectPhoto(30);
    QCOMPARE(model->detail()->currentIndex(), 28);
    QCOMPARE(model->detail()->positionText(), "29 of 52");
}

// The name is displayName, else handle, else "Anonymous", and falls through only when a field is
// absent: an empty displayName stays empty even with a handle. A view count of 0 reads the same as
// none, and "views" has no singular form. Markup in a caption is passed on as plain characters.
void TestPhotosViewModel::uploaderLine_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("views");
    QTest::addColumn<QString>("caption");
    const QJsonObject base = photoJson(1);
    QTest::newRow("name, views") << withKey(withKey(base, "displayName", "Mira"), "viewCount", 12) << "Mira"
                                 << "12 views"
                                 << "";
    QTest::newRow("empty name stays") << withKey(withKey(base, "displayName", ""), "handle", "h") << ""
                                      << ""
                                      << "";
    QTest::newRow("handle, one view") << withKey(withKey(base, "handle", "riff"), "viewCount", 1) << "riff"
                                      << "1 views"
                                      << "";
    QTest::newRow("anonymous, no views")
        << withKey(withKey(base, "viewCount", 0), "caption", "<b>Hi</b>") << "Anonymous"
        << ""
        << "<b>Hi</b>";
}

void TestPhotosViewModel::uploaderLine()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, name);
    QFETCH(QString, views);
    QFETCH(QString, caption);
    auto box = makeLightbox(photo(record), {photo(record)});
    QCOMPARE(box->uploaderName(), name);
    QCOMPARE(box->viewsText(), views);
    QCOMPARE(box->caption(), caption);
}

// The like shows at once and the stored document follows, so isLiked() is checked directly and the
// store with QTRY_VERIFY. The flag belongs to the photo on show: it is off on photo 3 and on again
// back at photo 2, where a second toggle removes the document.
void TestPhotosViewModel::likeFromTheLightbox()
{
    auto box = makeLightbox(photo(photoJson(2)), photos(3));
    box->toggleLike(); // signed out: nothing
    QVERIFY(!box->isLiked());
    QVERIFY(m_f->documents.operations().isEmpty());
    QVERIFY(m_f->signIn());
    QSignalSpy liked(box.get(), &PhotoDetailViewModel::likedChanged);
    box->toggleLike();
    QVERIFY(box->isLiked()); // at once
    QVERIFY(!liked.isEmpty());
    QTRY_VERIFY(m_f->documents.contains({"users", PlayerFixture::member().uid, "photoLikes", "2"}));
    box->goNext();
    QVERIFY(!box->isLiked());
    box->goPrevious();
    box->toggleLike();
    QVERIFY(!box->isLiked());
    QTRY_VERIFY(!m_f->documents.contains({"users", PlayerFixture::member().uid, "photoLikes", "2"}));
}

void TestPhotosViewModel::commentsFollowThePhotoShown()
{
    auto box = makeLightbox(photo(photoJson(1)), photos(3));
    // Only the first request, for photo 1, gets this held reply. Photo 2 is answered by the
    // handler from init(), so the older request is the last to finish.
    m_f->site.queueReply("GET", "/api/" + kComments,
                         FakeReply::json(R"({"comments":[{"id":5,"uid":"u","body":"late, for 1"}]})").held());
    box->appear();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    QVERIFY(box->isLoadingComments());
    QCOMPARE(box->commentsHeading(), "Comments (0)");
    box->composer()->setText("typed");
    // A step empties the composer and loads the new photo's comments. When the reply for photo 1
    // is released later, it must not replace them.
    box->goNext();
    QCOMPARE(box->composer()->text(), QString());
    QTRY_COMPARE(box->comments().size(), 1);
    QTRY_VERIFY(!box->isLoadingComments());
    QCOMPARE(box->comments().first().body, "on 2");
    m_f->site.releaseHeld();
    Quiet::watch();
    QCOMPARE(box->comments().first().body, "on 2");
    QCOMPARE(box->commentsHeading(), "Comments (1)");
    QCOMPARE(requests("GET", kComments).last().query, (QMap<QString, QString>{{"photo_id", "2"}}));
    QVERIFY(!requests("GET", kComments).last().hasHeader("Authorization"));

    // A reply without "comments" is a failed load: nothing shows.
    m_f->site.queueReply("GET", "/api/" + kComments, FakeReply::json(R"({"count":0})"));
    box->goNext();
    QTRY_VERIFY(!box->isLoadingComments());
    QVERIFY(box->comments().isEmpty());
}

// Trimming takes spaces and tabs off both ends, including no-break, em and ideographic spaces, but
// stops at a line break. In the third row the outer spaces go and the line breaks stay, where
// QString::trimmed() would remove both.
void TestPhotosViewModel::commentTrim_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent"); // empty: nothing is sent
    QTest::newRow("spaces and tabs") << " \tNice shot\t "
                                     << "Nice shot";
    QTest::newRow("other space separators") << QString::fromUtf16(u"\u00a0Nice\u2003\u3000") << "Nice";
    QTest::newRow("line breaks stay") << " \nNice\n "
                                      << "\nNice\n";
    QTest::newRow("blanks only") << QString::fromUtf16(u" \t\u00a0") << "";
}

void TestPhotosViewModel::commentTrim()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QVERIFY(m_f->signIn());
    auto box = makeLightbox(photo(photoJson(7)), photos(8));
    box->composer()->setText(typed);
    QCOMPARE(box->composer()->canSend(), !sent.isEmpty());
    // Called even when canSend() is false, to show that postComment() itself also ignores blank
    // text.
    box->postComment();
    if (sent.isEmpty()) {
        QVERIFY(!box->composer()->isSending());
        Quiet::watch();
        QCOMPARE(requests("POST", kComments).size(), 0);
        return;
    }
    QTRY_COMPARE(requests("POST", kComments).size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(requests("POST", kComments).first().body).object();
    // The whole object is compared, so an extra key or a photo_id sent as text would fail the
    // test.
    QCOMPARE(body, (QJsonObject{{"photo_id", 7}, {"body", sent}}));
    QVERIFY(requests("POST", kComments).first().hasHeader("Authorization"));
}

void TestPhotosViewModel::commentPostOutcomes_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error"); // empty: posted
    QTest::newRow("posted") << FakeReply::json(R"({"ok":true})") << "";
    QTest::newRow("server error") << FakeReply::json("{}", 500) << "Server error (500)";
    QTest::newRow("refused with text")
        << FakeReply::json(R"({"ok":false,"error":"Slow down"})") << "Slow down";
    QTest::newRow("refused") << FakeReply::json(R"({"ok":false})") << "Could not post comment";
}

// Success empties the composer, even of text typed while sending, and reloads the comments. A
// failure keeps the current text, sets the error and loads nothing. The held reply keeps the post
// open long enough to try a second one and to change the text.
void TestPhotosViewModel::commentPostOutcomes()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    QVERIFY(m_f->signIn());
    auto box = makeLightbox(photo(photoJson(3)), photos(3));
    box->appear();
    QTRY_VERIFY(!box->isLoadingComments());
    m_f->site.setReply("POST", "/api/" + kComments, reply.held());
    box->composer()->setText("First!");
    box->postComment();
    QVERIFY(box->composer()->isSending());
    QVERIFY(!box->composer()->canSend());
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    box->postComment();                          // one at a time
    box->composer()->setText("First! and more"); // typed meanwhile
    // Counted before the release, because the reload after a successful post adds exactly one GET.
    const int loads = requests("GET", kComments).size();
    m_f->site.releaseHeld();
    QTRY_VERIFY(!box->composer()->isSending());
    QCOMPARE(requests("POST", kComments).size(), 1);
    QCOMPARE(box->composer()->errorMessage().value_or(QString()), error);
    QCOMPARE(box->composer()->text(), error.isEmpty() ? QString() : QString("First! and more"));
    QCOMPARE(requests("GET", kComments).size(), loads + (error.isEmpty() ? 1 : 0));
    if (!error.isEmpty()) {
        box->goPrevious(); // a step clears the error
        QVERIFY(!box->composer()->errorMessage());
    }
}

// The photo id is fixed when posting starts, so the request names photo 1 although the lightbox
// has moved to photo 2. The composer is shared between photos, which is why the error appears
// there after the step.
void TestPhotosViewModel::postFinishesForItsPhotoAfterAStep()
{
    QVERIFY(m_f->signIn());
    auto box = makeLightbox(photo(photoJson(1)), photos(3));
    m_f->site.setReply("POST", "/api/" + kComments, FakeReply::json("{}", 502).held());
    box->composer()->setText("for one");
    box->postComment();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    box->goNext();
    m_f->site.releaseHeld();
    QTRY_VERIFY(!box->composer()->isSending());
    QCOMPARE(QJsonDocument::fromJson(requests("POST", kComments).first().body).object().value("photo_id"), 1);
    QCOMPARE(box->composer()->errorMessage(), "Server error (502)"); // shown under the photo now shown
}

// Closes each model while its request is still held. The lightbox goes without waiting for its
// comment post; a retired gallery stays until its upload has finished. QPointer turns null when
// its object is deleted, so it can observe both without owning them.
void TestPhotosViewModel::tasksOutliveNoModel()
{
    QVERIFY(m_f->signIn());
    m_f->site.setReply("POST", "/api/" + kUpload, FakeReply::json(R"({"ok":true})").held());
    m_f->site.setReply("POST", "/api/" + kComments, FakeReply::json(R"({"ok":true})").held());
    auto model = makeGallery();
    model->appear();
    QTRY_COMPARE(model->photoList()->rowCount(), 30);
    model->uploadFile(writeFile("a.jpg", "x"));
    model->selectPhoto(0);
    QPointer<PhotoDetailViewModel> box = model->detail();
    box->composer()->setText("hi");
    box->postComment();
    QTRY_COMPARE(m_f->site.heldCount(), 2);
    model->closePhoto();
    QTRY_VERIFY(!box);
    // The retired gallery lives until its upload has ended, then goes.
    QPointer<PhotosViewModel> gallery = model.release();
    gallery->retire();
    Quiet::watch();
    QVERIFY(gallery);
    m_f->site.releaseHeld();
    QTRY_VERIFY(!gallery);
    m_f->clock.advance(3000); // the banner's wait finds no gallery
    QCOMPARE(requests("POST", kComments).size(), 1);
}

// Provides main() with an application object, whose event loop the QTRY_ macros depend on. The moc
// output is included below because a Q_OBJECT class declared in a .cpp file needs its generated
// code in the same translation unit.
QTEST_MAIN(TestPhotosViewModel)
#include "tst_photosviewmodel.moc"
