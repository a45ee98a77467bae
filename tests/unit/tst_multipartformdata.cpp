/*
 * Checks the bytes of a multipart form and the way the API client posts them. The first tests
 * build forms in memory and compare the whole body, including the escaping of names, file names
 * and media types. The upload tests run a client against a local fake site that records requests,
 * with a manual clock standing in for real waiting. init() makes a new site, session, clock and
 * client for each test or data row, so queued replies and recorded requests don't carry over.
 */
#include "APIClient.h"
#include "Clock.h"
#include "FakeSite.h"
#include "MultipartFormData.h"
#include "TaskRunner.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTest>

class TestMultipartFormData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void boundary();
    void body_data();
    void body();
    void namesCannotAddHeaders_data();
    void namesCannotAddHeaders();

    void uploadSendsTheForm();
    void uploadRetriesOnceAfterRateLimit();
    void uploadsAreNeverShared();
    void authenticatedUploadWithoutTokenSendsNothing();

private:
    // The client gets plain pointers to the session and the clock, so both must outlive it.
    // Declaring it last makes it the first to be destroyed.
    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_session;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<APIClient> m_client;
};

void TestMultipartFormData::init()
{
    m_site = std::make_unique<FakeSite>();
    // The site must be running before its base URL is handed to the client below.
    QVERIFY(m_site->start());
    m_session = std::make_unique<QNetworkAccessManager>();
    m_clock = std::make_unique<ManualClock>();
    m_client = std::make_unique<APIClient>(m_site->apiBaseUrl(), "k3y", m_session.get(), TokenProvider(),
                                           m_clock.get());
}

void TestMultipartFormData::cleanup()
{
    // Goes in reverse order of creation, so that the client never holds a pointer to a deleted
    // session. The clock stays until the next init() replaces it, when the old client is already
    // gone.
    m_client.reset();
    m_session.reset();
    m_site.reset();
}

void TestMultipartFormData::boundary()
{
    const MultipartFormData a;
    const MultipartFormData b;
    // Eight, four, four, four and twelve upper-case hex digits, without braces. Two forms must
    // also differ, since a boundary is made per form.
    static const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    QVERIFY2(uuid.match(a.boundary()).hasMatch(), qPrintable(a.boundary()));
    QVERIFY(a.boundary() != b.boundary());
    QVERIFY(a.parts().isEmpty());
}

void TestMultipartFormData::body_data()
{
    // A row carries a function that fills the form, because the form and its random boundary exist
    // only once the test runs. The lambdas are wrapped explicitly: the value's type has to match
    // the column's type.
    QTest::addColumn<std::function<void(MultipartFormData &)>>("build");
    QTest::addColumn<QByteArray>("expected"); // "B" stands for the boundary
    QTest::newRow("no parts") << std::function<void(MultipartFormData &)>([](MultipartFormData &) {})
                              << QByteArray("--B--\r\n");
    QTest::newRow("field and file")
        << std::function<void(MultipartFormData &)>([](MultipartFormData &f) {
               f.append("title", "Hi");
               f.append("photo", "X", QString("a.jpg"), QString("image/jpeg"));
           })
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nHi\r\n"
                      "--B\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"a.jpg\"\r\n"
                      "Content-Type: image/jpeg\r\n\r\nX\r\n--B--\r\n");
    QTest::newRow("empty value") << std::function<void(MultipartFormData &)>([](MultipartFormData &f) {
        f.append("body", "");
    }) << QByteArray("--B\r\nContent-Disposition: form-data; name=\"body\"\r\n\r\n\r\n--B--\r\n");
    QTest::newRow("file name without type")
        << std::function<void(MultipartFormData &)>([](MultipartFormData &f) {
               // Without a media type the file name is left out and the part is written like a
               // plain field. The explicit length of 2 is needed because the data starts with a
               // zero byte, which would end a C string.
               f.append("photo", QByteArray("\x00\xff", 2), QString("a.jpg"), std::nullopt);
           })
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"photo\"\r\n\r\n") +
               QByteArray("\x00\xff", 2) + "\r\n--B--\r\n";
    // Umlauts, spaces and semicolons inside the quotes stay as they are, in UTF-8, with no percent
    // escapes.
    QTest::newRow("non-ASCII kept")
        << std::function<void(MultipartFormData &)>([](MultipartFormData &f) {
               f.append("titel", "Ölgötze");
               f.append("foto", "X", QString("bühne 1;2.jpg"), QString("image/jpeg"));
           })
        << QByteArray("--B\r\nContent-Disposition: form-data; name=\"titel\"\r\n\r\nÖlgötze\r\n"
                      "--B\r\nContent-Disposition: form-data; name=\"foto\"; filename=\"bühne 1;2.jpg\"\r\n"
                      "Content-Type: image/jpeg\r\n\r\nX\r\n--B--\r\n");
}

void TestMultipartFormData::body()
{
    QFETCH(std::function<void(MultipartFormData &)>, build);
    QFETCH(QByteArray, expected);
    MultipartFormData form;
    build(form);
    // Swaps the placeholder for this form's boundary at each "--B", the closing line included.
    // Expected content must therefore not contain "--B" itself.
    QCOMPARE(form.body(), expected.replace("--B", "--" + form.boundary().toUtf8()));
    // Building the body twice must give the same bytes; the upload tests rely on this when they
    // compare it with what the site received.
    QCOMPARE(form.body(), form.body());
}

void TestMultipartFormData::namesCannotAddHeaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QByteArray>("headers"); // after "Content-Disposition: form-data; "
    // A bare quote would end the file name early and let the rest pass as a second name parameter.
    // As %22 it stays inside the value.
    QTest::newRow("quote in file name")
        << "photo"
        << "a\".jpg\"; name=\"admin"
        << "image/jpeg"
        << QByteArray("name=\"photo\"; filename=\"a%22.jpg%22; name=%22admin\"\r\nContent-Type: image/jpeg");
    // CR and LF become %0D and %0A, so the text after them can't begin a header line of its own.
    QTest::newRow("line break in file name")
        << "photo"
        << "a.jpg\r\nContent-Type: text/html"
        << "image/jpeg"
        << QByteArray(
               "name=\"photo\"; filename=\"a.jpg%0D%0AContent-Type: text/html\"\r\nContent-Type: image/jpeg");
    QTest::newRow("bare LF in name")
        << "pho\nto"
        << "a.jpg"
        << "image/jpeg" << QByteArray("name=\"pho%0Ato\"; filename=\"a.jpg\"\r\nContent-Type: image/jpeg");
    // The percent sign itself is not escaped, so a name that already contains %22 is sent as it
    // is.
    QTest::newRow("percent kept") << "p%22"
                                  << "100%.jpg"
                                  << "image/jpeg"
                                  << QByteArray(
                                         "name=\"p%22\"; filename=\"100%.jpg\"\r\nContent-Type: image/jpeg");
    QTest::newRow("line break in media type")
        << "photo"
        << "a.jpg"
        << "image/jpeg\r\nX-Admin: 1"
        << QByteArray("name=\"photo\"; filename=\"a.jpg\"\r\nContent-Type: image/jpeg%0D%0AX-Admin: 1");
    // Tab, NUL and DEL become %09, %00 and %7F. QStringLiteral keeps the NUL in the middle, where
    // a conversion from a plain C string would stop.
    QTest::newRow("other controls in media type")
        << "photo"
        << "a.jpg" << QStringLiteral("image/jpeg\t\u0000\u007f")
        << QByteArray("name=\"photo\"; filename=\"a.jpg\"\r\nContent-Type: image/jpeg%09%00%7F");
    // Quotes are escaped in names but not here, because a media type parameter may need them.
    QTest::newRow("quoted parameter kept")
        << "notes"
        << "a.txt"
        << "text/plain; charset=\"utf-8\""
        << QByteArray("name=\"notes\"; filename=\"a.txt\"\r\nContent-Type: text/plain; charset=\"utf-8\"");
}

void TestMultipartFormData::namesCannotAddHeaders()
{
    QFETCH(QString, name);
    QFETCH(QString, filename);
    QFETCH(QString, mimeType);
    QFETCH(QByteArray, headers);
    MultipartFormData form;
    form.append(name, "X", filename, mimeType);
    const QByteArray b = "--" + form.boundary().toUtf8();
    QCOMPARE(form.body(),
             b + "\r\nContent-Disposition: form-data; " + headers + "\r\n\r\nX\r\n" + b + "--\r\n");
    // The part as it was appended is unchanged; only its header text is escaped.
    QCOMPARE(form.parts().first().filename, filename);
    // Callers reading the parts back must get their own text, not the escaped form.
    QCOMPARE(form.parts().first().mimeType, mimeType);
}

void TestMultipartFormData::uploadSendsTheForm()
{
    m_site->setReply("POST", "/api/fan-photos/upload.php", FakeReply::json(R"({"ok":true,"id":5})"));
    MultipartFormData form;
    form.append("caption", "Live");
    form.append("photo", QByteArray(3000, 'x'), QString("p.jpg"), QString("image/jpeg"));
    // Starts the upload without waiting; QTRY_VERIFY then runs the event loop until it is done or
    // the time limit passes.
    auto outcome = startTask(m_client->upload<QJsonObject>("fan-photos/upload.php", form));
    QTRY_VERIFY(outcome->done);
    QVERIFY2(outcome->value, qPrintable(outcome->errorText()));
    QCOMPARE(outcome->value->value("id").toInt(), 5);

    const auto requests = m_site->requests("POST", "/api/fan-photos/upload.php");
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &r = requests.first();
    // The header must name the boundary used in the body, or the receiver can't split the parts.
    QCOMPARE(r.header("Content-Type"), "multipart/form-data; boundary=" + form.boundary().toUtf8());
    QCOMPARE(r.body, form.body());
    QCOMPARE(r.header("X-Api-Key"), "k3y");
    QVERIFY(!r.hasHeader("Authorization"));
    QVERIFY(r.rawQuery.isEmpty());
}

void TestMultipartFormData::uploadRetriesOnceAfterRateLimit()
{
    const QString path = "/api/profile/avatar.php";
    // Two refusals are queued: the first should lead to one retry, the second must end the upload
    // with an error instead of another wait.
    m_site->queueReply("POST", path, FakeReply::json("{}", 429).withHeader("Retry-After", "7"));
    m_site->queueReply("POST", path, FakeReply::json("{}", 429).withHeader("Retry-After", "7"));
    MultipartFormData form;
    form.append("avatar", "X", QString("a.png"), QString("image/png"));
    auto outcome = startTask(m_client->upload<QJsonObject>("profile/avatar.php", form));
    // The pending timer shows that the client is waiting. Retry-After is in seconds and the clock
    // in milliseconds, so 7 becomes 7000, and until the clock is advanced only one request may
    // have gone out.
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    QCOMPARE(m_clock->nextDueIn(), 7000);
    QCOMPARE(m_site->requestCount("POST", path), 1);
    m_clock->advance(7000);
    QTRY_VERIFY(outcome->done);
    QVERIFY(outcome->failedWith<APIError>());
    const auto requests = m_site->requests("POST", path);
    QCOMPARE(requests.size(), 2);
    // The retry must send the same bytes, boundary included.
    QCOMPARE(requests.at(1).body, requests.at(0).body);
}

void TestMultipartFormData::uploadsAreNeverShared()
{
    // Held replies keep both uploads open at once. Had the second joined the first, the held count
    // would stay at 1 and the wait below would time out.
    m_site->setReply("POST", "/api/up.php", FakeReply::json("{}").held());
    MultipartFormData form;
    form.append("a", "b");
    auto first = startTask(m_client->upload<QJsonObject>("up.php", form));
    auto second = startTask(m_client->upload<QJsonObject>("up.php", form));
    QTRY_COMPARE(m_site->heldCount(), 2);
    m_site->releaseHeld();
    QTRY_VERIFY(first->done && second->done);
    QVERIFY(first->value && second->value);
    QCOMPARE(m_site->requestCount("POST", "/api/up.php"), 2);
}

void TestMultipartFormData::authenticatedUploadWithoutTokenSendsNothing()
{
    MultipartFormData form;
    form.append("a", "b");
    // The last argument asks for an authenticated upload, while init() supplied an empty token
    // provider. The task must fail before anything reaches the network, so the site's record stays
    // empty.
    auto outcome = startTask(m_client->upload<QJsonObject>("up.php", form, true));
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), "Sign in required");
    QVERIFY(m_site->requests().isEmpty());
}

// Runs with a QCoreApplication and no GUI, which still provides the event loop the network tests
// need.
QTEST_GUILESS_MAIN(TestMultipartFormData)
#include "tst_multipartformdata.moc"
