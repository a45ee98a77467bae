/*
 * Runs the API client against loopback servers and checks what goes over the wire and what each
 * caller gets back, from URLs, headers and tokens to errors, shared GETs, retries, cancellation,
 * time-outs and reply size. Every test row starts with a new site, network manager and manual
 * clock, which makeClient ties together. A test scripts the site's replies first and then starts a
 * call, often without waiting for it, so that it can hold the reply, cancel or move the clock
 * while the call is pending. It then waits for the outcome and counts the requests that arrived.
 * Tests of large or slow replies use a streaming server in place of the scripted site.
 */
#include "APIClient.h"
#include "FakeSite.h"
#include "Quiet.h"
#include "StreamingServer.h"
#include "TaskRunner.h"

#include <QtTest>

namespace {

const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// A minimal reply type. Its field is required, so decoding succeeds only if the body really was
// read as JSON.
struct Ok
{
    bool ok = false;
    static Ok fromJson(const JsonObject &o) { return {o.required<bool>(u"ok")}; }
};

// A second reply type, used to show that two callers can decode one shared reply differently and
// that a number sent as a string is rejected.
struct Count
{
    int count = 0;
    static Count fromJson(const JsonObject &o) { return {o.required<int>(u"count")}; }
};

struct Body
{
    QString text;
    QJsonObject toJson() const { return {{QStringLiteral("text"), text}}; }
};

// The token is taken by value so that it lives in the coroutine's own frame. A reference could
// outlive the string it was made from.
QCoro::Task<QString> fixedToken(QString token)
{
    co_return token;
}

} // namespace

// Qt Test calls the private slots as tests. A slot ending in _data supplies the rows for the one
// it is named after, and init and cleanup run around every row.
class TestAPIClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void urlBuilding_data();
    void urlBuilding();
    void queryReachesServerVerbatim();
    void headersPerOperation_data();
    void headersPerOperation();
    void tokenRules_data();
    void tokenRules();
    void tokenProviderErrorPassesThrough();
    void statusErrors_data();
    void statusErrors();
    void optionalAndEmptyBodies();
    void transportErrorPassesThrough();
    void sharedGets();
    void sharedGetErrorReachesEveryCaller();
    void sharedGetsNeverMixCredentials();
    void rateLimitRetry_data();
    void rateLimitRetry();
    void rateLimitTwiceFails();
    void rateLimitWaitIsCancellable();
    void cancelAbortsRequest();
    void timeoutReadsAsTimeout_data();
    void timeoutReadsAsTimeout();
    void unsafeRequestsAreNeverSentTwice_data();
    void unsafeRequestsAreNeverSentTwice();
    void redirectToOtherOriginIsNotFollowed();
    void replyOverTheLimitFails_data();
    void replyOverTheLimitFails();
    void replyIsTakenAsItArrives_data();
    void replyIsTakenAsItArrives();
    void timeoutIsForAStalledReply_data();
    void timeoutIsForAStalledReply();

private:
    std::unique_ptr<APIClient> makeClient(TokenProvider provider = {});

    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<ManualClock> m_clock;
};

// A failed check here makes Qt Test skip the test body, so the tests can take a running site for
// granted.
void TestAPIClient::init()
{
    m_site = std::make_unique<FakeSite>();
    QVERIFY(m_site->start());
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_clock = std::make_unique<ManualClock>();
}

// Clients are locals of the tests and are gone by now, so nothing still points at the network
// manager or the clock.
void TestAPIClient::cleanup()
{
    m_site.reset();
    m_nam.reset();
    m_clock.reset();
}

// The client gets plain pointers to the network manager and the clock, so it must not outlive the
// fixture's copies.
std::unique_ptr<APIClient> TestAPIClient::makeClient(TokenProvider provider)
{
    return std::make_unique<APIClient>(m_site->apiBaseUrl(), kKey, m_nam.get(), std::move(provider),
                                       m_clock.get());
}

void TestAPIClient::urlBuilding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QueryItems>("query");
    QTest::addColumn<QString>("expected"); // after the API base URL
    QTest::newRow("no query") << "videos.php" << QueryItems{} << "videos.php";
    // The expected URL has its items sorted by name whatever order they were given in. sharedGets
    // relies on this to recognise equal requests.
    QTest::newRow("sorted") << "bands.php" << QueryItems{{"sort", "name"}, {"page", "2"}, {"limit", "24"}}
                            << "bands.php?limit=24&page=2&sort=name";
    QTest::newRow("nested path") << "vazavar/topics.php" << QueryItems{{"q", "a b"}}
                                 << "vazavar/topics.php?q=a%20b";
    // The plus sign has to become %2B, because servers commonly read a bare plus in a query as a
    // space. The ampersand, equals sign, hash and question mark would otherwise split or end the
    // query.
    QTest::newRow("reserved characters")
        << "search.php" << QueryItems{{"q", "AC+DC & co=#1?"}} << "search.php?q=AC%2BDC%20%26%20co%3D%231%3F";
    QTest::newRow("encoded names") << "x.php" << QueryItems{{"a&b", "1"}} << "x.php?a%26b=1";
    // Text is encoded as UTF-8 first, so the single letter ö becomes the two bytes C3 B6.
    QTest::newRow("non-ascii") << "x.php" << QueryItems{{"q", QStringLiteral("Mötley")}}
                               << "x.php?q=M%C3%B6tley";
}

void TestAPIClient::urlBuilding()
{
    QFETCH(QString, path);
    QFETCH(QueryItems, query);
    QFETCH(QString, expected);
    auto client = makeClient();
    // Compares the fully encoded form, since QUrl's default text form decodes some characters and
    // could hide a missing escape.
    QCOMPARE(client->makeURL(path, query).toString(QUrl::FullyEncoded),
             m_site->apiBaseUrl().toString() + expected);
}

void TestAPIClient::queryReachesServerVerbatim()
{
    m_site->setReply("GET", "/api/search.php", FakeReply::json(R"({"ok":true})"));
    auto client = makeClient();
    // The value "a%20b" is literal text. Its percent sign must itself be escaped, or the server
    // would decode it to a space. The name "x=y" makes the same point for names.
    const QueryItems query{{"q", "AC+DC & co"}, {"page", "1"}, {"x=y", "a%20b"}};
    QVERIFY(QCoro::waitFor(client->get<Ok>("search.php", query)).ok);
    const auto requests = m_site->requests("GET", "/api/search.php");
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].query, query);
}

void TestAPIClient::headersPerOperation_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("hasBody");
    QTest::newRow("GET") << QByteArray("GET") << false;
    QTest::newRow("POST") << QByteArray("POST") << true;
    QTest::newRow("PATCH") << QByteArray("PATCH") << true;
    QTest::newRow("DELETE") << QByteArray("DELETE") << false;
    // DELETE-BODY is a name used only in these tests. It selects deleteWithBody, while the request
    // still goes out as DELETE.
    QTest::newRow("DELETE with body") << QByteArray("DELETE-BODY") << true;
}

void TestAPIClient::headersPerOperation()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, hasBody);
    const QByteArray wire = method == "DELETE-BODY" ? QByteArray("DELETE") : method;
    m_site->setReply(wire, "/api/item.php", FakeReply::json(R"({"ok":true})"));
    // The provider is present in both rounds of the loop, so the first round shows that having a
    // token is not enough for it to be sent: the call must ask for it.
    auto client = makeClient([] { return fixedToken(QStringLiteral("tok")); });
    const Body body{QStringLiteral("héllo \"x\"")};
    for (bool authenticated : {false, true}) {
        // Clears the record of the previous round, so that exactly one request is expected each
        // time.
        m_site->clearRequests();
        QCoro::Task<Ok> task = method == "GET"     ? client->get<Ok>("item.php", {{"id", "1"}}, authenticated)
                               : method == "POST"  ? client->post<Ok>("item.php", body, authenticated)
                               : method == "PATCH" ? client->patch<Ok>("item.php", body, authenticated)
                               : method == "DELETE"
                                   ? client->del<Ok>("item.php", {{"id", "1"}}, authenticated)
                                   : client->deleteWithBody<Ok>("item.php", body, authenticated);
        QVERIFY(QCoro::waitFor(std::move(task)).ok);
        const auto requests = m_site->requests(wire, "/api/item.php");
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &r = requests[0];
        QCOMPARE(r.header("X-Api-Key"), kKey.toUtf8());
        QCOMPARE(r.header("Authorization"), authenticated ? QByteArray("Bearer tok") : QByteArray());
        // Content-Type must be absent, not merely empty, when there is no body.
        QCOMPARE(r.hasHeader("Content-Type"), hasBody);
        if (hasBody) {
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(r.body, QByteArray("{\"text\":\"h\xc3\xa9llo \\\"x\\\"\"}"));
        } else {
            QCOMPARE(r.query.value("id"), QStringLiteral("1"));
        }
    }
}

// White space around a token is trimmed away. A line break inside it is refused, because it would
// end the header line and begin another.
void TestAPIClient::tokenRules_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing may be sent
    QTest::addColumn<QString>("error");
    QTest::newRow("plain") << "abc.def" << QByteArray("Bearer abc.def") << QString();
    QTest::newRow("trimmed") << " \t abc \r\n" << QByteArray("Bearer abc") << QString();
    QTest::newRow("empty") << "" << QByteArray() << "Invalid auth token";
    QTest::newRow("blank") << " \n " << QByteArray() << "Invalid auth token";
    QTest::newRow("line feed inside") << "abc\ndef" << QByteArray() << "Invalid auth token";
    QTest::newRow("carriage return inside") << "abc\rX-Evil: 1" << QByteArray() << "Invalid auth token";
}

void TestAPIClient::tokenRules()
{
    QFETCH(QString, token);
    QFETCH(QByteArray, sent);
    QFETCH(QString, error);
    // The star answers every method, so one reply serves both the GET and the POST of the loop
    // below.
    m_site->setReply("*", "/api/me.php", FakeReply::json(R"({"ok":true})"));
    auto client = makeClient([token] { return fixedToken(token); });
    for (int op = 0; op < 2; ++op) {
        m_site->clearRequests();
        auto outcome = op == 0 ? startTask(client->get<Ok>("me.php", {}, true))
                               : startTask(client->post<Ok>("me.php", Body{}, true));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->errorText(), error);
        if (sent.isEmpty()) {
            // For a refused token the error must come before any network traffic, so the site has
            // to have seen nothing at all.
            QCOMPARE(m_site->requests().size(), 0);
        } else {
            QCOMPARE(m_site->requests().size(), 1);
            QCOMPARE(m_site->requests()[0].header("Authorization"), sent);
        }
    }

    // Without a token provider an authenticated call fails before anything is sent.
    m_site->clearRequests();
    auto anonymous = makeClient();
    auto outcome = startTask(anonymous->get<Ok>("me.php", {}, true));
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), QStringLiteral("Sign in required"));
    // A request sent before this one through the same session would reach the site first.
    m_site->setReply("GET", "/api/later.php", FakeReply::json(R"({"ok":true})"));
    QVERIFY(QCoro::waitFor(anonymous->get<Ok>("later.php")).ok);
    QCOMPARE(m_site->requestCount("GET", "/api/me.php"), 0);
}

namespace {
// An error type that the client knows nothing about, so finding it in the outcome proves that it
// was passed on without being wrapped or replaced.
class NotSignedIn : public AppError
{
public:
    QString description() const override { return QStringLiteral("Not signed in"); }
};
// The co_return is never reached, but it makes this function a coroutine. Without it the exception
// would leave the call itself and not come out of the awaited task.
QCoro::Task<QString> failingToken()
{
    throw NotSignedIn();
    co_return QString();
}
} // namespace

void TestAPIClient::tokenProviderErrorPassesThrough()
{
    auto client = makeClient([] { return failingToken(); });
    auto outcome = startTask(client->get<Ok>("me.php", {}, true));
    QTRY_VERIFY(outcome->done);
    QVERIFY(outcome->failedWith<NotSignedIn>());
    QCOMPARE(outcome->errorText(), QStringLiteral("Not signed in"));
    QCOMPARE(m_site->requests().size(), 0);
}

void TestAPIClient::statusErrors_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // A 401 reads the same as a call made without any token provider, as tokenRules shows. Only
    // 401 and 403 in these rows have wording of their own; the others report the number.
    QTest::newRow("401") << 401 << "Sign in required";
    QTest::newRow("403") << 403 << "Access denied";
    QTest::newRow("404") << 404 << "Server error (404)";
    QTest::newRow("500") << 500 << "Server error (500)";
    // Without a Location there is nowhere to go, so the redirect is reported like any other failed
    // status.
    QTest::newRow("302 without location") << 302 << "Server error (302)";
    QTest::newRow("499") << 499 << "Server error (499)";
}

void TestAPIClient::statusErrors()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    // The body is a valid reply on purpose: the call must fail because of the status even though
    // decoding would have worked.
    m_site->setReply("GET", "/api/x.php", FakeReply::json(R"({"ok":true})", status));
    m_site->setReply("POST", "/api/x.php", FakeReply::json(R"({"ok":true})", status));
    auto client = makeClient();
    auto get = startTask(client->get<Ok>("x.php"));
    auto post = startTask(client->post<Ok>("x.php", Body{}));
    QTRY_VERIFY(get->done && post->done);
    QVERIFY(get->failedWith<APIError>());
    QCOMPARE(get->errorText(), text);
    QCOMPARE(post->errorText(), text);
}

void TestAPIClient::optionalAndEmptyBodies()
{
    auto client = makeClient();
    m_site->setReply("GET", "/api/null.php", FakeReply::json("null"));
    m_site->setReply("GET", "/api/empty.php", FakeReply::json(""));
    m_site->setReply("GET", "/api/html.php", FakeReply::json("<html>oops</html>"));
    m_site->setReply("GET", "/api/wrong.php", FakeReply::json(R"({"count":"3"})"));
    // JSON null is a good answer for an optional type and decodes to no value. The same reply is
    // an error below, where Count is required.
    QVERIFY(!QCoro::waitFor(client->get<std::optional<Count>>("null.php")));

    auto required = startTask(client->get<Count>("null.php"));
    // An empty body is not the same as null: it is not JSON, so it fails even for an optional
    // type.
    auto emptyOptional = startTask(client->get<std::optional<Count>>("empty.php"));
    auto html = startTask(client->get<Count>("html.php"));
    auto wrong = startTask(client->get<Count>("wrong.php"));
    QTRY_VERIFY(required->done && emptyOptional->done && html->done && wrong->done);
    // Checked apart from the rest because its outcome has another type, and a braced list in a for
    // loop needs elements of one type.
    QVERIFY(emptyOptional->failedWith<DecodingError>());
    for (const auto &o : {required, html, wrong})
        QVERIFY(o->failedWith<DecodingError>());
}

void TestAPIClient::transportErrorPassesThrough()
{
    // A port nobody listens on any more: the connection is refused.
    auto gone = std::make_unique<FakeSite>();
    // The site is started only to be given a free port and is then destroyed, which leaves an
    // address that refuses connections.
    QVERIFY(gone->start());
    const QUrl base = gone->apiBaseUrl();
    gone.reset();
    APIClient client(base, kKey, m_nam.get(), {}, m_clock.get());
    auto outcome = startTask(client.get<Ok>("x.php"));
    // Waits longer than the default of 5 seconds, because some systems take a while to report a
    // refused connection.
    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 10000);
    QVERIFY(outcome->failedWith<TransportError>());
    QVERIFY(!outcome->errorText().isEmpty());
}

void TestAPIClient::sharedGets()
{
    // The reply carries both fields, so the two callers can each decode their own type from the
    // same bytes. Holding it keeps the first request open while the second call starts.
    m_site->setReply("GET", "/api/videos.php", FakeReply::json(R"({"ok":true,"count":5})").held());
    auto client = makeClient();
    auto first = startTask(client->get<Ok>("videos.php", {{"page", "1"}, {"limit", "24"}}));
    // Once the site holds the request it is certain that the first GET is in flight when the
    // second call is made.
    QTRY_COMPARE(m_site->heldCount(), 1);
    // The same items in another order give the same sorted URL, so this call joins the first one.
    auto second = startTask(client->get<Count>("videos.php", {{"limit", "24"}, {"page", "1"}}));
    // Gives the second call the chance to send a request of its own, if it were going to, before
    // the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(client->inflightCount(), 1);
    m_site->releaseHeld();
    QTRY_VERIFY(first->done && second->done);
    QVERIFY(first->value && first->value->ok);
    QVERIFY2(second->value, qPrintable(second->errorText()));
    QCOMPARE(second->value->count, 5); // each caller decodes into its own type
    QCOMPARE(m_site->requestCount("GET", "/api/videos.php"), 1);
    // The entry goes away with the reply. If it stayed, later calls would be given old data.
    QCOMPARE(client->inflightCount(), 0);

    // A later GET of the same URL is a new request.
    m_site->setReply("GET", "/api/videos.php", FakeReply::json(R"({"ok":true})"));
    QVERIFY(QCoro::waitFor(client->get<Ok>("videos.php", {{"page", "1"}, {"limit", "24"}})).ok);
    QCOMPARE(m_site->requestCount("GET", "/api/videos.php"), 2);
}

void TestAPIClient::sharedGetErrorReachesEveryCaller()
{
    // Sharing also covers failure: one 500 reply must reach both callers as an error.
    m_site->setReply("GET", "/api/videos.php", FakeReply::json("{}", 500).held());
    auto client = makeClient();
    auto first = startTask(client->get<Ok>("videos.php"));
    QTRY_COMPARE(m_site->heldCount(), 1);
    auto second = startTask(client->get<Ok>("videos.php"));
    m_site->releaseHeld();
    QTRY_VERIFY(first->done && second->done);
    QCOMPARE(first->errorText(), QStringLiteral("Server error (500)"));
    QCOMPARE(second->errorText(), QStringLiteral("Server error (500)"));
    QCOMPARE(m_site->requestCount("GET", "/api/videos.php"), 1);

    // A failed reply is not kept either, so the next GET asks the site again and succeeds.
    m_site->setReply("GET", "/api/videos.php", FakeReply::json(R"({"ok":true})"));
    QVERIFY(QCoro::waitFor(client->get<Ok>("videos.php")).ok);
    QCOMPARE(m_site->requestCount("GET", "/api/videos.php"), 2);
}

void TestAPIClient::sharedGetsNeverMixCredentials()
{
    // One member never receives a reply that was asked with another's token, or without one.
    m_site->setReply("GET", "/api/me.php", FakeReply::json(R"({"ok":true})").held());
    QString token = QStringLiteral("alice");
    // The token is captured by reference, so the assignment further down changes who later calls
    // are signed in as.
    auto client = makeClient([&token] { return fixedToken(token); });
    auto anonymous = startTask(client->get<Ok>("me.php"));
    auto alice = startTask(client->get<Ok>("me.php", {}, true));
    auto alice2 = startTask(client->get<Ok>("me.php", {}, true));
    // Three calls make two requests: the one without a token travels alone, and the two with
    // alice's token share the other.
    QTRY_COMPARE(m_site->heldCount(), 2);
    token = QStringLiteral("bob");
    auto bob = startTask(client->get<Ok>("me.php", {}, true));
    // The URL is the same as before but the token differs, so bob's call must open a third request
    // and not join alice's.
    QTRY_COMPARE(m_site->heldCount(), 3);
    m_site->releaseHeld();
    QTRY_VERIFY(anonymous->done && alice->done && alice2->done && bob->done);
    QStringList auth;
    for (const auto &r : m_site->requests("GET", "/api/me.php"))
        auth << QString::fromLatin1(r.header("Authorization"));
    // Arrival order is not fixed, so the headers are sorted before comparing. The empty one, from
    // the call without a token, comes first.
    auth.sort();
    QCOMPARE(auth, QStringList({"", "Bearer alice", "Bearer bob"}));
}

void TestAPIClient::rateLimitRetry_data()
{
    // A null value means that no header is sent. With no header or an unreadable one the wait is
    // 60 seconds.
    QTest::addColumn<QByteArray>("retryAfter"); // null: no header
    QTest::addColumn<qint64>("waitMs");
    QTest::newRow("5 s") << QByteArray("5") << qint64(5000);
    QTest::newRow("fraction") << QByteArray("0.25") << qint64(250);
    // Waits are limited to 120 seconds, so 300, infinity and 1e308 all give 120000 ms.
    QTest::newRow("cut to 120 s") << QByteArray("300") << qint64(120000);
    QTest::newRow("inf") << QByteArray("inf") << qint64(120000);
    QTest::newRow("huge") << QByteArray("1e308") << qint64(120000);
    QTest::newRow("no header") << QByteArray() << qint64(60000);
    QTest::newRow("unreadable") << QByteArray("soon") << qint64(60000);
    // A negative value, nan and a moment already past all mean no wait at all, so the retry is due
    // at once.
    QTest::newRow("negative") << QByteArray("-5") << qint64(0);
    QTest::newRow("nan") << QByteArray("nan") << qint64(0);
    QTest::newRow("past date") << QByteArray("Mon, 01 Jan 2024 00:00:00 GMT") << qint64(0);
    // This moment lies 10 seconds after the manual clock's starting time, hence 10000 ms.
    QTest::newRow("date ahead") << QByteArray("Thu, 01 Jan 2026 12:00:10 GMT") << qint64(10000);
}

void TestAPIClient::rateLimitRetry()
{
    QFETCH(QByteArray, retryAfter);
    QFETCH(qint64, waitMs);
    FakeReply limited = FakeReply::json(R"({"error":"slow"})", 429);
    if (!retryAfter.isNull())
        limited.withHeader("Retry-After", retryAfter);
    for (const QByteArray method : {"GET", "POST"}) {
        m_site->clearRequests();
        // Each round needs a clock with nothing pending. Replacing it is possible because the
        // client of the previous round has already been destroyed.
        m_clock = std::make_unique<ManualClock>();
        // The queued reply is used once and the standing one answers from then on, so the first
        // attempt is refused and the second succeeds.
        m_site->queueReply(method, "/api/x.php", limited);
        m_site->setReply(method, "/api/x.php", FakeReply::json(R"({"ok":true})"));
        auto client = makeClient([] { return fixedToken(QStringLiteral("tok")); });
        auto outcome = method == "GET" ? startTask(client->get<Ok>("x.php", {}, true))
                                       : startTask(client->post<Ok>("x.php", Body{}, true));
        // The one pending entry is the client's wait before its retry, so its due time is exactly
        // the delay read from the header.
        QTRY_COMPARE(m_clock->pendingCount(), 1);
        QCOMPARE(m_clock->nextDueIn(), waitMs);
        if (waitMs > 0) {
            // Stops one millisecond short: for 5000 ms the clock moves by 4999 and no second
            // request may appear. The single millisecond after this block then releases the retry.
            m_clock->advance(waitMs - 1);
            Quiet::watch();
            QCOMPARE(m_site->requests().size(), 1);
        }
        m_clock->advance(1);
        QTRY_VERIFY(outcome->done);
        QVERIFY2(outcome->value && outcome->value->ok, qPrintable(outcome->errorText()));
        const auto requests = m_site->requests();
        QCOMPARE(requests.size(), 2);
        // The retry is the same request: same headers, same token, same body.
        QCOMPARE(requests[1].header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(requests[1].body, requests[0].body);
    }
}

void TestAPIClient::rateLimitTwiceFails()
{
    // As the standing reply, the 429 answers the retry too.
    m_site->setReply("GET", "/api/x.php", FakeReply::json("{}", 429).withHeader("Retry-After", "300"));
    auto client = makeClient();
    auto outcome = startTask(client->get<Ok>("x.php"));
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    m_clock->advance(120000);
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), QStringLiteral("Too many requests, slow down"));
    // The error is rethrown to reach its kind and its delay, which the text does not show.
    try {
        std::rethrow_exception(outcome->error);
    } catch (const APIError &e) {
        QCOMPARE(e.kind(), APIError::Kind::RateLimited);
        // The client waits 120 seconds at most, yet the error reports the full 300 that the site
        // asked for. A missing value would show up as -1.
        QCOMPARE(e.retryAfter().value_or(-1), 300.0); // as read, not cut
    }
    QCOMPARE(m_site->requests().size(), 2);
    QCOMPARE(m_clock->pendingCount(), 0); // never a third attempt
}

void TestAPIClient::rateLimitWaitIsCancellable()
{
    m_site->setReply("POST", "/api/x.php", FakeReply::json("{}", 429).withHeader("Retry-After", "5"));
    auto client = makeClient();
    // The token is kept by the test and handed to the call, so that the call can be stopped from
    // outside while it is pending.
    const CancelToken cancel = CancelToken::create();
    auto outcome = startTask(client->post<Ok>("x.php", Body{}, false, cancel));
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    cancel.cancel();
    QTRY_VERIFY(outcome->done);
    QVERIFY(outcome->failedWith<CancelledError>());
    // Cancelling must also remove the wait from the clock. Moving on by 10 seconds, well past the
    // 5 asked for, then shows that no late retry is sent.
    QCOMPARE(m_clock->pendingCount(), 0);
    m_clock->advance(10000);
    Quiet::watch();
    QCOMPARE(m_site->requests().size(), 1);
}

void TestAPIClient::cancelAbortsRequest()
{
    m_site->setReply("POST", "/api/x.php", FakeReply::json(R"({"ok":true})").held());
    auto client = makeClient();
    const CancelToken cancel = CancelToken::create();
    auto outcome = startTask(client->post<Ok>("x.php", Body{}, false, cancel));
    // Cancels only after the request has reached the site, so this covers a running transfer and
    // not one that has yet to start.
    QTRY_COMPARE(m_site->heldCount(), 1);
    cancel.cancel();
    QTRY_VERIFY(outcome->done);
    QVERIFY(outcome->failedWith<CancelledError>());
}

// The operations of the client by name; "DELETE-BODY" is deleteWithBody, "UPLOAD" a form.
static QCoro::Task<Ok> send(APIClient &client, const QByteArray &operation, const QString &path)
{
    if (operation == "GET")
        return client.get<Ok>(path);
    if (operation == "POST")
        return client.post<Ok>(path, Body{QStringLiteral("x")});
    if (operation == "PATCH")
        return client.patch<Ok>(path, Body{QStringLiteral("x")});
    if (operation == "DELETE")
        return client.del<Ok>(path, {{"id", "1"}});
    if (operation == "DELETE-BODY")
        return client.deleteWithBody<Ok>(path, Body{QStringLiteral("x")});
    // Any name not matched above ends up here, so a misspelt operation would be sent as an upload.
    MultipartFormData form;
    form.append(QStringLiteral("caption"), QStringLiteral("Live"));
    return client.upload<Ok>(path, form);
}

// Gives the HTTP method under which the site sees an operation, needed when scripting replies and
// counting requests.
static QByteArray wireMethod(const QByteArray &operation)
{
    return operation == "DELETE-BODY" ? QByteArray("DELETE")
           : operation == "UPLOAD"    ? QByteArray("POST")
                                      : operation;
}

void TestAPIClient::timeoutReadsAsTimeout_data()
{
    QTest::addColumn<QByteArray>("operation");
    for (const char *op : {"GET", "POST", "UPLOAD"})
        QTest::newRow(op) << QByteArray(op);
}

void TestAPIClient::timeoutReadsAsTimeout()
{
    QFETCH(QByteArray, operation);
    m_site->setReply(wireMethod(operation), "/api/slow.php", FakeReply::json(R"({"ok":true})").held());
    auto client = makeClient();
    // Both time-outs are shortened, so the held reply outlasts whichever one the operation uses.
    // They run in real time: the manual clock is never moved in this test.
    client->setTimeouts(std::chrono::milliseconds(50), std::chrono::milliseconds(50));
    auto outcome = startTask(send(*client, operation, "slow.php"));
    QTRY_VERIFY(outcome->done);
    QVERIFY(outcome->failedWith<TransportError>());
    QCOMPARE(outcome->errorText(), QStringLiteral("The request timed out."));
}

// Repeating a GET does no harm. Any other operation may already have taken effect on the site when
// the connection closed, so a second sending could, for example, post something twice.
void TestAPIClient::unsafeRequestsAreNeverSentTwice_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("error"); // empty: the second attempt's reply arrives
    QTest::newRow("GET is sent again") << QByteArray("GET") << 2 << QString();
    const QString closed = QStringLiteral("The connection closed before the site replied.");
    for (const char *op : {"POST", "PATCH", "DELETE", "DELETE-BODY", "UPLOAD"})
        QTest::newRow(op) << QByteArray(op) << 1 << closed;
}

void TestAPIClient::unsafeRequestsAreNeverSentTwice()
{
    QFETCH(QByteArray, operation);
    QFETCH(int, sent);
    QFETCH(QString, error);
    const QByteArray method = wireMethod(operation);
    auto client = makeClient();
    // A kept-alive connection, which the site then closes after reading the next request.
    m_site->setReply("GET", "/api/warm.php", FakeReply::json(R"({"ok":true})"));
    QVERIFY(QCoro::waitFor(client->get<Ok>("warm.php")).ok);
    // Only the first attempt is dropped. If an operation were wrongly repeated, the standing reply
    // would answer it, and both the missing error and the request count would give it away.
    m_site->queueReply(method, "/api/item.php", FakeReply::json("").dropped());
    m_site->setReply(method, "/api/item.php", FakeReply::json(R"({"ok":true})"));

    auto outcome = startTask(send(*client, operation, "item.php"));
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), error);
    QCOMPARE(m_site->requestCount(method, "/api/item.php"), sent);
}

void TestAPIClient::redirectToOtherOriginIsNotFollowed()
{
    // A second site listens on another port, which makes it a different origin although the host
    // is the same.
    FakeSite other;
    QVERIFY(other.start());
    other.setReply("GET", "/steal", FakeReply::json(R"({"ok":true})"));
    m_site->setReply(
        "GET", "/api/moved.php",
        FakeReply::json("", 302).withHeader("Location", other.baseUrl().toString().toUtf8() + "/steal"));
    auto client = makeClient([] { return fixedToken(QStringLiteral("secret")); });
    auto outcome = startTask(client->get<Ok>("moved.php", {}, true));
    QTRY_VERIFY(outcome->done);
    // Any error will do here. What matters is the count below, which shows that the request and
    // its token never reached the other site.
    QVERIFY(outcome->error);
    Quiet::watch();
    QCOMPARE(other.requests().size(), 0);
}

namespace {
// These 11 bytes are the whole JSON value. The streaming tests send them first and pad the rest of
// the body.
const QByteArray kOk = R"({"ok":true})";
const QString kTooLarge = QStringLiteral("The site's reply is too large.");
} // namespace

void TestAPIClient::replyOverTheLimitFails_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<qint64>("bytes"); // the body's size; -1: it never ends
    QTest::addColumn<bool>("accepted");
    // The limit itself is still allowed: 65536 bytes pass and 65537 fail. The value must match the
    // one given to setMaxReplyBytes in the test.
    const qint64 limit = 64 * 1024;
    for (const char *op : {"GET", "POST", "UPLOAD"}) {
        QTest::addRow("%s at the limit", op) << QByteArray(op) << limit << true;
        QTest::addRow("%s one byte over", op) << QByteArray(op) << limit + 1 << false;
        QTest::addRow("%s without end", op) << QByteArray(op) << qint64(-1) << false;
    }
}

// The filler is the wanted size less the 11 bytes of JSON, so 65536 needs 65525 bytes of padding.
// A size of -1 is handed on as it is and gives a body without end.
void TestAPIClient::replyOverTheLimitFails()
{
    QFETCH(QByteArray, operation);
    QFETCH(qint64, bytes);
    QFETCH(bool, accepted);
    // A valid reply padded with white space, which JSON allows after the value.
    StreamingServer site({.head = kOk, .fillerBytes = bytes < 0 ? -1 : bytes - kOk.size()});
    QVERIFY(site.start());
    APIClient client(site.apiBaseUrl(), kKey, m_nam.get(), {}, m_clock.get());
    client.setMaxReplyBytes(64 * 1024);
    auto outcome = startTask(send(client, operation, "videos.php"));
    QTRY_VERIFY(outcome->done);
    if (accepted) {
        QVERIFY2(outcome->value && outcome->value->ok, qPrintable(outcome->errorText()));
        return;
    }
    QVERIFY(outcome->failedWith<APIError>());
    QCOMPARE(outcome->errorText(), kTooLarge);
    QTRY_VERIFY(!site.hasOpenConnection()); // the transfer was ended, not left to run
    // Too large a reply is final: even a GET is not tried again.
    QCOMPARE(site.requestCount(), 1);
}

void TestAPIClient::replyIsTakenAsItArrives_data()
{
    QTest::addColumn<QByteArray>("operation");
    for (const char *op : {"GET", "POST", "UPLOAD"})
        QTest::newRow(op) << QByteArray(op);
}

void TestAPIClient::replyIsTakenAsItArrives()
{
    QFETCH(QByteArray, operation);
    // The body never ends, so how much the site manages to send depends only on how much the other
    // side takes in.
    StreamingServer site({.head = kOk, .fillerBytes = -1});
    QVERIFY(site.start());
    APIClient client(site.apiBaseUrl(), kKey, m_nam.get(), {}, m_clock.get());
    // A limit of 8 MiB is large enough for the transfer to be well under way before it is reached.
    client.setMaxReplyBytes(8 << 20);
    auto outcome = startTask(send(client, operation, "videos.php"));
    QTRY_VERIFY(site.bytesSent() > 0);
    // While this thread is busy, the client takes no more off the connection than it holds for
    // it: the site soon cannot send, and what Qt holds stays small.
    const qint64 before = site.bytesSent();
    // This blocks the test's thread for up to half a second, so the client cannot read meanwhile.
    // Were the reply buffered without bound, the site could send another 32 MiB, far more than the
    // 8 MiB limit.
    QVERIFY2(
        !site.waitForBytesSent(before + (32 << 20), 500),
        qPrintable(QStringLiteral("%1 bytes taken while nothing read them").arg(site.bytesSent() - before)));
    // With the event loop running again the client reads on, passes its limit and ends the call.
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), kTooLarge);
}

void TestAPIClient::timeoutIsForAStalledReply_data()
{
    QTest::addColumn<int>("intervalMs"); // between chunks
    QTest::addColumn<qint64>("stallAfter");
    QTest::addColumn<QString>("error");
    // Twenty chunks 30 ms apart outlast a 300 ms time-out twice over.
    QTest::newRow("steady") << 30 << qint64(-1) << QString();
    // Stops after 1011 of 20000 bytes. The valid JSON has arrived by then, but the reply is not
    // complete, so the call must still time out.
    QTest::newRow("stalled midway") << 0 << qint64(kOk.size() + 1000) << "The request timed out.";
}

void TestAPIClient::timeoutIsForAStalledReply()
{
    QFETCH(int, intervalMs);
    QFETCH(qint64, stallAfter);
    QFETCH(QString, error);
    // Head and filler add up to 20000 bytes, sent as 20 chunks of 1000. At 30 ms apart that takes
    // about 600 ms.
    StreamingServer site({.head = kOk,
                          .fillerBytes = 20 * 1000 - kOk.size(),
                          .stallAfter = stallAfter,
                          .intervalMs = intervalMs,
                          .chunkBytes = 1000});
    QVERIFY(site.start());
    APIClient client(site.apiBaseUrl(), kKey, m_nam.get(), {}, m_clock.get());
    // The steady reply takes longer than 300 ms in all but never pauses that long, so it passes
    // only if the time-out counts from the last data and not from the start.
    client.setTimeouts(std::chrono::milliseconds(300), std::chrono::milliseconds(300));
    auto outcome = startTask(client.get<Ok>("slow.php"));
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), error);
}

// Runs with a core application only, so no display is needed. The moc file is included below
// because the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAPIClient)
#include "tst_apiclient.moc"
