/*
 * Checks the default API client against a local fake site: it is one object, it joins equal GETs
 * that are in flight together, it refuses calls that need a sign-in, and it is not the client of
 * the app object. The set-up has to come first, because it starts the site and writes the settings
 * file before anything touches the default client. The later tests share that site and its request
 * log.
 */
#include "APIClient.h"
#include "APIClientKey.h"
#include "FakeDocumentDatabase.h"
#include "FakeSite.h"
#include "ScriptedHostedAuth.h"
#include "TaskRunner.h"
#include "VelmoraApp.h"

#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestAPIClientKey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void defaultClientIsOneAndSharesGets();
    void defaultClientHasNoToken();
    void appClientIsAnother();

private:
    // Kept as a member so that the folder still exists when a later test first asks for the
    // default client.
    QTemporaryDir m_config;
    FakeSite m_site;
};

void TestAPIClientKey::initTestCase()
{
    QVERIFY(m_site.start());
    // The default client reads the settings file once, at first use.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    QSettings file(m_config.path() + "/Velmora/settings.ini", QSettings::IniFormat);
    file.setValue("apiBaseURL", m_site.apiBaseUrl().toString());
    file.setValue("apiKey", QString(64, 'a'));
    file.sync();
}

void TestAPIClientKey::defaultClientIsOneAndSharesGets()
{
    APIClient *first = APIClientKey::defaultValue();
    QCOMPARE(APIClientKey::defaultValue(), first);
    QCOMPARE(first->baseURL(), m_site.apiBaseUrl());
    QCOMPARE(APIClientKey::defaultBaseURL(), m_site.apiBaseUrl());

    // The reply is held back so that the first GET is still open when the second starts. With an
    // instant answer the two might not overlap, and two requests would be possible.
    m_site.setReply("GET", "/api/videos.php", FakeReply::json(R"({"videos":[]})").held());
    auto a = startTask(APIClientKey::defaultValue()->get<QJsonObject>("videos.php"));
    auto b = startTask(APIClientKey::defaultValue()->get<QJsonObject>("videos.php"));
    // Two tasks wait here, yet only one request has reached the site.
    QTRY_COMPARE(m_site.heldCount(), 1);
    m_site.releaseHeld();
    QTRY_VERIFY(a->done && b->done);
    QVERIFY(a->value && b->value);
    QCOMPARE(m_site.requestCount("GET", "/api/videos.php"), 1);
    // The 64 letters match the key in the settings file, so the client took its key from there.
    QCOMPARE(m_site.requests().first().header("X-Api-Key"), QByteArray(64, 'a'));
}

void TestAPIClientKey::defaultClientHasNoToken()
{
    // Drops what the earlier test sent, so the empty log below speaks of this call alone.
    m_site.clearRequests();
    // The last argument marks the call as one that needs a sign-in; without a token it fails
    // before anything is sent.
    auto outcome = startTask(APIClientKey::defaultValue()->get<QJsonObject>("me.php", {}, true));
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), "Sign in required");
    QVERIFY(m_site.requests().isEmpty());
}

void TestAPIClientKey::appClientIsAnother()
{
    // The app object hands its own client to the screens of its window; a screen given none
    // would use the default one.
    QTemporaryDir dir;
    // The options hold plain pointers to these objects. They are declared before the app, so they
    // are destroyed after it.
    ManualClock clock;
    ScriptedHostedAuth auth;
    FakeDocumentDatabase documents;
    AppSettings settings({{"apiBaseURL", m_site.apiBaseUrl().toString()}, {"apiKey", "key"}});
    VelmoraApp::Options options;
    options.settings = &settings;
    options.clock = &clock;
    options.dataDir = dir.filePath("data");
    options.cacheDir = dir.filePath("cache");
    options.appBundlePath = dir.filePath("Velmora.app");
    options.hostedAuth = &auth;
    options.documents = &documents;
    options.updateServices.tempDir = dir.filePath("tmp");
    VelmoraApp app(options);
    QVERIFY(app.apiClient() != APIClientKey::defaultValue());

    auth.report(HostedAuthUser{"member-1", "Fan", {}, {}});
    QTRY_VERIFY(app.authStore()->isSignedIn());
    m_site.setReply("GET", "/api/me.php", FakeReply::json(R"({"uid":"u1"})"));
    // Clears whatever the sign-in itself sent, so the count below covers just the two calls that
    // follow.
    m_site.clearRequests();
    auto inside = startTask(app.apiClient()->get<QJsonObject>("me.php", {}, true));
    auto outside = startTask(APIClientKey::defaultValue()->get<QJsonObject>("me.php", {}, true));
    QTRY_VERIFY(inside->done && outside->done);
    QVERIFY2(inside->value, qPrintable(inside->errorText()));
    QCOMPARE(outside->errorText(), "Sign in required");
    const auto requests = m_site.requests("GET", "/api/me.php");
    // The single request is the one from the app's client; the default client failed locally even
    // while a user was signed in to the app.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer id-token-of-member-1"));
}

QTEST_GUILESS_MAIN(TestAPIClientKey)
#include "tst_apiclientkey.moc"
