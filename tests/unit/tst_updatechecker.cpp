/*
 * Checks the updater from the version check to the replaced app. Env supplies a fake site, a
 * manual clock, an installed app of version 1.2 and a temporary folder, and make() builds a
 * checker on top of them. A test sets the site's replies, lets offer() or checkForUpdates() find a
 * version, then runs installUpdate(), which downloads, unpacks, verifies and hands the staged app
 * to an install runner. Most tests record that hand-over; a few let the real install script run.
 * The time of the last check lives in the settings shared by all tests, so init() clears it before
 * each one.
 */
#include "AppBundle.h"
#include "CodeSignature.h"
#include "FakeSite.h"
#include "PlatformError.h"
#include "StreamingServer.h"
#include "UpdateChecker.h"
#include "UpdateError.h"
#include "UpdateFixtures.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <qcorotask.h>
#include <sys/stat.h>

using namespace UpdateFixtures;

namespace {

// The host the checker accepts in a feed. Nothing is fetched from it: the fake site has its own
// local address, which tests pass to installUpdate() directly.
constexpr auto kSiteHost = "updates.test";
// The two messages that cover most refusals. Different causes share one text, so the rows below
// tell causes apart by how the archive was built.
const QString kNoApp = QStringLiteral("The update archive did not contain a valid app.");
const QString kFailedVerification =
    QStringLiteral("The downloaded update failed verification and was not installed.");

// Gives the nine permission bits, without type or set-id bits. The struct starts zeroed, so a path
// that does not exist gives 0 and fails the comparison.
unsigned modeOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// A feed reply (built, not written out: moc reads "//" inside a raw string as a comment).
QByteArray feedBody(const QJsonValue &version, const QJsonValue &location)
{
    // Both parameters are JSON values and not strings, so a row can send a number or null where
    // text belongs.
    return QJsonDocument(
               QJsonObject{{QStringLiteral("version"), version}, {QStringLiteral("download_url"), location}})
        .toJson();
}

// The path follows XDG_CONFIG_HOME, which initTestCase() points at a temporary folder, so the
// tests do not touch the settings of whoever runs them.
QSettings localSettings()
{
    return QSettings(QStringLiteral("Velmora"), QStringLiteral("Velmora"));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// One updater against the fake site, with the installed app at dir/installed/Velmora.app
// (version 1.2) and its own temporary folder.
struct Env
{
    // Declared first, so it is destroyed last, after the members that work with files inside it.
    QTemporaryDir dir;
    QNetworkAccessManager session;
    ManualClock clock;
    FakeSite site;
    QString bundle;
    QString tempDir;
    QString marker;
    QString statusFile;
    CodeSignature::KeyPair key;
    // The staged apps passed to the recording install runner. Empty means that no install was
    // started.
    QStringList installedWith;
    // The codes passed to exitApplication, which only records them here so that the test process
    // goes on.
    QList<int> exitCodes;
    // Declared after the session, the clock and the lists it refers to. Members are destroyed in
    // reverse order, so the checker goes before them.
    std::unique_ptr<UpdateChecker> checker;

    // The site has to start first, because the feed and download addresses are built from its base
    // address. The folder of the status file is not made here; a test that writes that file itself
    // makes the folder.
    explicit Env(const CodeSignature::KeyPair &keyPair) : key(keyPair)
    {
        site.start();
        marker = dir.path() + QStringLiteral("/started");
        tempDir = dir.path() + QStringLiteral("/tmp");
        statusFile = dir.path() + QStringLiteral("/data/update-status");
        QDir().mkpath(tempDir);
        QDir().mkpath(dir.path() + QStringLiteral("/installed"));
        bundle = makeApp(dir.path() + QStringLiteral("/installed"), QStringLiteral("old"), marker,
                         QString::fromLatin1(kIdentifier), QStringLiteral("1.2"));
    }

    // What a release must match. The public key belongs to the pair given to Env, so a release
    // passes only when signed with that pair's private key.
    UpdateIdentity identity() const
    {
        return {QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam), key.publicKey};
    }

    // The callbacks capture this Env, so a checker built from the result must not outlive it.
    // Tests that need another tool, limit or folder change the returned struct before they build
    // the checker.
    UpdateServices services()
    {
        UpdateServices s;
        s.session = &session;
        s.clock = &clock;
        s.siteHost = QString::fromLatin1(kSiteHost);
        s.mainBundlePath = bundle;
        s.tempDir = tempDir;
        s.tools.executable = QStringLiteral("bin/velmora");
        s.installStatusPath = statusFile;
        s.processId = [] { return endedProcessId(); };
        s.exitApplication = [this](int code) { exitCodes.append(code); };
        return s;
    }

    // An empty stage leaves the checker's own download and unpacking in place. With recordInstall
    // false the runner stays empty too, and the checker then starts the real install script. A
    // second call replaces the earlier checker, which makes references to it invalid.
    UpdateChecker &make(UpdateChecker::DownloadAndStage stage = {}, bool recordInstall = true,
                        UpdateServices s = {})
    {
        // A missing session marks the default argument, so services that a caller prepared are
        // kept and an empty struct is filled in.
        if (!s.session)
            s = services();
        UpdateChecker::InstallRunner runner;
        if (recordInstall)
            runner = [this](const QString &staged) { installedWith.append(staged); };
        checker = std::make_unique<UpdateChecker>(QStringLiteral("test-key"), feedURL(), bundle,
                                                  UpdateChecker::defaultAppBundleValidator(identity()),
                                                  std::move(stage), std::move(runner), std::move(s));
        return *checker;
    }

    QUrl feedURL() const { return QUrl(site.apiBaseUrl().toString() + QStringLiteral("mac-updates.php")); }
    QUrl downloadURL() const
    {
        return QUrl(site.apiBaseUrl().toString() + QStringLiteral("mac-download.php"));
    }

    void feed(const QByteArray &body, int status = 200)
    {
        site.setReply("GET", QStringLiteral("/api/mac-updates.php"), FakeReply::json(body, status));
    }
    void serveDownload(const QByteArray &body, int status = 200)
    {
        site.setReply("GET", QStringLiteral("/api/mac-download.php"),
                      FakeReply{status, body}.withHeader("Content-Type", "application/zip"));
    }
    int feedRequests() const { return site.requestCount("GET", QStringLiteral("/api/mac-updates.php")); }

    // The feed offers `version`, as the member then sees it; the download itself comes from
    // the fake site's address, given to installUpdate.
    void offer(const QString &version = QStringLiteral("1.3"))
    {
        // Needs make() first, since it uses the checker. The check is forced, so a time stored by
        // an earlier check cannot skip it.
        feed(feedBody(version, QStringLiteral("https://updates.test/api/mac-download.php")));
        QCoro::waitFor(checker->checkForUpdates(true));
        QVERIFY(checker->updateAvailable());
    }

    // Downloads and staging folders still in the temporary folder.
    QStringList leftovers() const
    {
        return QDir(tempDir).entryList({QStringLiteral("VLMDownload-*"), QStringLiteral("VLMUpdate-*")},
                                       QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    // An update archive holding `folder` made by `build` inside a fresh directory.
    QByteArray archive(const QString &folder, const std::function<void(const QString &parent)> &build)
    {
        // The counter gives each archive in one Env its own folder. The zip file is written beside
        // that folder and not inside, so it cannot end up in itself.
        const QString parent = dir.path() + QStringLiteral("/release-") + QString::number(++archives);
        QDir().mkpath(parent);
        build(parent);
        const QString zip = parent + QStringLiteral(".zip");
        zipFolder(parent, folder, zip);
        return readAll(zip);
    }
    int archives = 0;

    // A release signed as given.
    QString release(const QString &parent, const QString &identifier, const QString &team,
                    const QByteArray &privateKey, const QString &version = QStringLiteral("1.3"))
    {
        // The app is complete before it is signed, because the signature covers its files. An
        // empty private key skips signing and gives the unsigned variant.
        const QString app = makeApp(parent, QStringLiteral("new"), marker, identifier, version);
        if (!privateKey.isEmpty())
            CodeSignature::sign(app, identifier, team, privateKey);
        return app;
    }
};

} // namespace

class TestUpdateChecker : public QObject
{
    Q_OBJECT
    QTemporaryDir m_config;
    // Made once for the whole run. The second pair gives signatures that are valid in themselves
    // but belong to the wrong key.
    CodeSignature::KeyPair m_key;
    CodeSignature::KeyPair m_otherKey;

private Q_SLOTS:
    void initTestCase()
    {
        // Has to happen before the first settings object is created, otherwise that object would
        // use the real configuration folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        m_key = CodeSignature::generateKeyPair();
        m_otherKey = CodeSignature::generateKeyPair();
    }

    // QtTest calls this before each test function and each data row. A time left by an earlier one
    // would make unforced checks skip their request.
    void init() { localSettings().remove(QStringLiteral("lastUpdateCheck")); }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("newer");
        // Versions are compared piece by piece, with missing pieces counting as 0: 1.2 and 1.2.0
        // are equal, so neither is newer than the other.
        QTest::newRow("1.2 vs 1.2.0") << "1.2"
                                      << "1.2.0" << false;
        QTest::newRow("1.2.0 vs 1.2") << "1.2.0"
                                      << "1.2" << false;
        // Pieces are numbers and not text: 10 is greater than 9, although "10" sorts before "9".
        QTest::newRow("1.10 vs 1.9") << "1.10"
                                     << "1.9" << true;
        QTest::newRow("2 vs 1.9.9") << "2"
                                    << "1.9.9" << true;
        QTest::newRow("1.9.9 vs 2") << "1.9.9"
                                    << "2" << false;
        // The piece "V1" is no number and is left out. What remains is 3 against 1.2, and 3 > 1
        // makes it newer.
        QTest::newRow("V1.3 compares as 3") << "V1.3"
                                            << "1.2" << true;
        // Dropping "0-beta" leaves 2 against 2.0, which are equal, so a beta is not offered over
        // its release.
        QTest::newRow("2.0-beta vs 2.0") << "2.0-beta"
                                         << "2.0" << false;
        // Without the "x" this is 1.3 against 1.2. Leaving a piece out moves the later ones
        // forward.
        QTest::newRow("1.x.3 vs 1.2") << "1.x.3"
                                      << "1.2" << true;
        QTest::newRow("1..2 equals 1.2") << "1..2"
                                         << "1.2" << false;
        QTest::newRow("leading and trailing dots") << ".1.3."
                                                   << "1.2" << true;
        QTest::newRow("anything positive vs 0.0.0") << "0.0.1"
                                                    << "0.0.0" << true;
        QTest::newRow("signed pieces") << "+2.-1"
                                       << "2" << false;
        // The long piece does not fit, so 1.0 is compared with 1.0.1 and is not newer. Had the
        // piece been cut to the largest number, the answer would be true.
        QTest::newRow("piece beyond 64 bits is left out") << "1.99999999999999999999.0"
                                                          << "1.0.1" << false;
        // No piece is left on this side, which counts as 0.0.0 and so equals the other.
        QTest::newRow("nothing numeric") << "beta"
                                         << "0.0.0" << false;
        // The line feed makes "3\n" no number, leaving 1 against 1.2.
        QTest::newRow("final line feed leaves the piece out") << "1.3\n"
                                                              << "1.2" << false;
    }

    void versionComparison()
    {
        QFETCH(QString, remote);
        QFETCH(QString, local);
        QFETCH(bool, newer);
        QCOMPARE(UpdateChecker::isNewer(remote, local), newer);
    }

    // An address passes with the scheme https, exactly the site's host and exactly the download
    // path. A port or a query does not matter.
    void downloadLocation_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the site") << "https://updates.test/api/mac-download.php" << true;
        // Scheme and host are compared without regard to case, while the path is case sensitive,
        // as a later row shows.
        QTest::newRow("host in upper case") << "https://UPDATES.TEST/api/mac-download.php" << true;
        QTest::newRow("scheme in upper case") << "HTTPS://updates.test/api/mac-download.php" << true;
        QTest::newRow("with a query") << "https://updates.test/api/mac-download.php?v=1.3" << true;
        QTest::newRow("another port") << "https://updates.test:8443/api/mac-download.php" << true;
        QTest::newRow("plain http") << "http://updates.test/api/mac-download.php" << false;
        QTest::newRow("another host") << "https://evil.test/api/mac-download.php" << false;
        // The host must match as a whole; ending in the site's name is not enough.
        QTest::newRow("a subdomain") << "https://cdn.updates.test/api/mac-download.php" << false;
        QTest::newRow("path case differs") << "https://updates.test/API/mac-download.php" << false;
        QTest::newRow("another path") << "https://updates.test/api/mac-download.php/x" << false;
        QTest::newRow("no scheme") << "//updates.test/api/mac-download.php" << false;
    }

    void downloadLocation()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        Env env(m_key);
        QCOMPARE(env.make().isAllowedDownloadURL(QUrl(url)), allowed);
    }

    void checkOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("offered"); // the version offered, empty when none
        QTest::addColumn<bool>("upToDate");
        QTest::addColumn<int>("errorKind"); // -1: no error
        QTest::addColumn<int>("errorStatus");
        QTest::addColumn<QString>("installError");
        QTest::addColumn<bool>("stored");

        const QString good = QStringLiteral("https://updates.test/api/mac-download.php");
        const int none = -1;
        // A leading small "v" is taken off before the version is compared and shown.
        QTest::newRow("newer with a v")
            << 200 << feedBody("v1.3", good) << "1.3" << false << none << 0 << QString() << true;
        // A capital "V" stays, so the version is shown as "V1.3". It still counts as newer,
        // because the comparison drops "V1" and puts 3 against 1.2.
        QTest::newRow("newer with a V")
            << 200 << feedBody("V1.3", good) << "V1.3" << false << none << 0 << QString() << true;
        QTest::newRow("same version")
            << 200 << feedBody("1.2.0", good) << "" << true << none << 0 << QString() << true;
        // The body has a single opening brace, so the replacement adds one extra key at its start.
        QTest::newRow("extra keys ignored") << 200 << feedBody("1.3", good).replace("{", "{\"notes\":1,")
                                            << "1.3" << false << none << 0 << QString() << true;
        QTest::newRow("server error") << 500 << QByteArray("{}") << "" << false
                                      << int(UpdateCheckError::serverError) << 500 << QString() << false;
        // Success means 200 alone; another 2xx status is reported as a server error with its
        // number.
        QTest::newRow("other 2xx") << 204 << QByteArray() << "" << false << int(UpdateCheckError::serverError)
                                   << 204 << QString() << false;
        // The reply is useless, but it came with status 200, so the time of the check is stored
        // and the next unforced one waits a day. The two server errors above store nothing.
        QTest::newRow("empty object") << 200 << QByteArray("{}") << "" << false
                                      << int(UpdateCheckError::invalidResponse) << 0 << QString() << true;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "" << false
                                  << int(UpdateCheckError::invalidResponse) << 0 << QString() << true;
        QTest::newRow("version not text") << 200 << feedBody(1.3, good) << "" << false
                                          << int(UpdateCheckError::invalidResponse) << 0 << QString() << true;
        QTest::newRow("location null") << 200 << feedBody("1.3", QJsonValue::Null) << "" << false
                                       << int(UpdateCheckError::invalidResponse) << 0 << QString() << true;
        QTest::newRow("location not a URL")
            << 200 << feedBody("1.3", "https://[bad") << "" << false << int(UpdateCheckError::invalidResponse)
            << 0 << QString() << true;
        // Besides the check error, a refused location sets an install error with its own message.
        // The malformed replies above leave that empty.
        QTest::newRow("location over http")
            << 200 << feedBody("1.3", "http://updates.test/api/mac-download.php") << "" << false
            << int(UpdateCheckError::invalidResponse) << 0
            << QStringLiteral("The update server returned an invalid download location.") << true;
        QTest::newRow("location on another host")
            << 200 << feedBody("1.3", "https://evil.test/api/mac-download.php") << "" << false
            << int(UpdateCheckError::invalidResponse) << 0
            << QStringLiteral("The update server returned an invalid download location.") << true;
        // The version is compared first. 1.1 is not newer than 1.2, so the location is never
        // judged and the app counts as up to date.
        QTest::newRow("bad location of an old version is not looked at")
            << 200 << feedBody("1.1", "http://evil.test/x") << "" << true << none << 0 << QString() << true;
    }

    void checkOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, offered);
        QFETCH(bool, upToDate);
        QFETCH(int, errorKind);
        QFETCH(int, errorStatus);
        QFETCH(QString, installError);
        QFETCH(bool, stored);

        Env env(m_key);
        env.feed(body, status);
        UpdateChecker &checker = env.make();
        // Set beforehand to show that a check clears a failure left by an earlier install.
        checker.setInstallError(QStringLiteral("old failure"));
        QCoro::waitFor(checker.checkForUpdates(false));

        QCOMPARE(checker.isChecking(), false);
        QCOMPARE(checker.updateAvailable(), !offered.isEmpty());
        QCOMPARE(checker.availableVersion(), offered);
        QCOMPARE(checker.isUpToDate(), upToDate);
        if (errorKind < 0)
            QVERIFY(!checker.checkError());
        else
            QCOMPARE(checker.checkError(),
                     (UpdateCheckError{UpdateCheckError::Kind(errorKind), errorStatus}));
        // A null string in the row means no install error at all; otherwise the text must match.
        QCOMPARE(checker.installError(), installError.isNull() ? std::nullopt : std::optional(installError));
        QCOMPARE(checker.pendingDownloadURL().has_value(), !offered.isEmpty());
        QCOMPARE(localSettings().contains(QStringLiteral("lastUpdateCheck")), stored);
        // Stored as seconds since the epoch with a fraction, hence the division of milliseconds by
        // 1000.0.
        if (stored)
            QCOMPARE(localSettings().value(QStringLiteral("lastUpdateCheck")).toDouble(),
                     env.clock.now().toMSecsSinceEpoch() / 1000.0);

        const RecordedRequest request = env.site.requests().first();
        QCOMPARE(request.header("X-Api-Key"), QByteArray("test-key"));
    }

    void unforcedCheckRunsAtMostOnceADay()
    {
        Env env(m_key);
        // The location "x" does no harm here: version 1.2 is the installed one, so the location is
        // not looked at.
        env.feed(R"({"version":"1.2","download_url":"x"})");
        UpdateChecker &checker = env.make();
        QCoro::waitFor(checker.checkForUpdates(false));
        QCOMPARE(env.feedRequests(), 1);
        // 86400 seconds make a day, so this is one second short and the check must be skipped.
        env.clock.advance(qint64(86399) * 1000);
        QCoro::waitFor(checker.checkForUpdates(false));
        QCOMPARE(env.feedRequests(), 1);
        QCoro::waitFor(checker.checkForUpdates(true)); // forced: runs and restarts the day
        QCOMPARE(env.feedRequests(), 2);
        env.clock.advance(qint64(86399) * 1000);
        QCoro::waitFor(checker.checkForUpdates(false));
        QCOMPARE(env.feedRequests(), 2);
        // The forced check came at second 86399. The skipped one came 86399 seconds after that,
        // and this step makes it exactly 86400, at which the check runs again.
        env.clock.advance(1000);
        QCoro::waitFor(checker.checkForUpdates(false));
        QCOMPARE(env.feedRequests(), 3);
    }

    void failedCheckDoesNotStartTheDay()
    {
        Env env(m_key);
        env.feed("{}", 503);
        UpdateChecker &checker = env.make();
        QCoro::waitFor(checker.checkForUpdates(false));
        // No time passes between the two calls. The second still makes a request, because a reply
        // of 503 stores no time.
        QCoro::waitFor(checker.checkForUpdates(false));
        QCOMPARE(env.feedRequests(), 2);
    }

    void storedTimeInTheFutureSkipsUntilADayAfterIt()
    {
        Env env(m_key);
        env.feed(R"({"version":"1.2","download_url":"x"})");
        // A stored time 1000 seconds ahead, as after the system clock was set back.
        const double future = env.clock.now().toMSecsSinceEpoch() / 1000.0 + 1000;
        localSettings().setValue(QStringLiteral("lastUpdateCheck"), future);
        UpdateChecker &checker = env.make();
        QCoro::waitFor(checker.checkForUpdates(false));
        // The first check sees a negative age of -1000 seconds and skips. Now the age is 86399
        // seconds, still under a day, and one more second brings it to 86400.
        env.clock.advance(qint64(1000 + 86399) * 1000);
        QCoro::waitFor(checker.checkForUpdates(false));
        QCOMPARE(env.feedRequests(), 0);
        env.clock.advance(1000);
        QCoro::waitFor(checker.checkForUpdates(false));
        QCOMPARE(env.feedRequests(), 1);
    }

    void checksStartedTogetherMakeOneRequest()
    {
        Env env(m_key);
        // The reply is held back, so the first check is still waiting when the second one starts.
        env.site.setReply("GET", QStringLiteral("/api/mac-updates.php"),
                          FakeReply::json(R"({"version":"1.2","download_url":"x"})").held());
        UpdateChecker &checker = env.make();
        auto first = checker.checkForUpdates(true);
        QVERIFY(checker.isChecking());
        // Forcing overrides the daily limit but not a check that is already running.
        auto second = checker.checkForUpdates(true);
        QVERIFY(second.isReady()); // returned at once
        // The request must have reached the site before the held reply can be let go.
        QTRY_COMPARE(env.site.heldCount(), 1);
        env.site.releaseHeld();
        QCoro::waitFor(std::move(first));
        QCOMPARE(env.feedRequests(), 1);
        QVERIFY(checker.isUpToDate());
        QVERIFY(!checker.isChecking());
    }

    void unreachableFeedIsANetworkError()
    {
        Env env(m_key);
        UpdateServices s = env.services();
        // Port 1 on the local machine has no listener, so the connection is refused. The
        // validator, stage and runner stay empty because the check never gets to them.
        UpdateChecker checker(QStringLiteral("k"),
                              QUrl(QStringLiteral("http://127.0.0.1:1/api/mac-updates.php")), env.bundle, {},
                              {}, {}, s);
        QCoro::waitFor(checker.checkForUpdates(true));
        QCOMPARE(checker.checkError(), UpdateCheckError::network());
        QVERIFY(!localSettings().contains(QStringLiteral("lastUpdateCheck")));
    }

    void feedRedirectToAnotherOriginIsNotFollowed()
    {
        Env env(m_key);
        // A second server on the same machine has another port and therefore counts as another
        // origin.
        FakeSite other;
        QVERIFY(other.start());
        other.setReply("GET", QStringLiteral("/feed"),
                       FakeReply::json(R"({"version":"9","download_url":"x"})"));
        env.site.setReply(
            "GET", QStringLiteral("/api/mac-updates.php"),
            FakeReply::json("", 302).withHeader("Location", other.baseUrl().toString().toUtf8() + "/feed"));
        UpdateChecker &checker = env.make();
        QCoro::waitFor(checker.checkForUpdates(true));
        // The redirect ends as a network error. Had it been followed, version 9 would have been
        // offered and the other server would have seen a request.
        QCOMPARE(checker.checkError(), UpdateCheckError::network());
        QVERIFY(!checker.updateAvailable());
        QCOMPARE(other.requests().size(), 0);
    }

    void dismissKeepsTheOffer()
    {
        Env env(m_key);
        env.feed(feedBody("1.3", "https://updates.test/api/mac-download.php"));
        UpdateChecker &checker = env.make();
        QCoro::waitFor(checker.checkForUpdates(true));
        // Only the flag that shows the offer is cleared. Version and address stay, so the update
        // can still be installed later.
        checker.dismissUpdate();
        QVERIFY(!checker.updateAvailable());
        QCOMPARE(checker.availableVersion(), QStringLiteral("1.3"));
        QCOMPARE(checker.pendingDownloadURL(),
                 QUrl(QStringLiteral("https://updates.test/api/mac-download.php")));
    }

    void installWithoutLocationDoesNothing()
    {
        Env env(m_key);
        UpdateChecker &checker = env.make();
        QSignalSpy spy(&checker, &UpdateChecker::updatePhaseChanged);
        // With no address given and none pending from a check, the call returns before it changes
        // the phase, sets an error or sends a request.
        QCoro::waitFor(checker.installUpdate());
        QCOMPARE(spy.count(), 0);
        QVERIFY(!checker.installError());
        QCOMPARE(env.site.requests().size(), 0);
    }

    // Each row is a folder that lacks one mark of an installed app. The updater replaces the whole
    // folder, so anything not recognised must be refused before the download begins.
    void onlyAnInstalledAppFolderIsReplaced_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder of other files") << "plain folder";
        QTest::newRow("a build tree with an Info.json") << "build tree";
        QTest::newRow("no program in bin/") << "no program";
        QTest::newRow("Info.json is a link") << "linked info";
    }

    void onlyAnInstalledAppFolderIsReplaced()
    {
        QFETCH(QString, layout);
        Env env(m_key);
        QString folder = env.dir.path() + QStringLiteral("/folder");
        QDir().mkpath(folder);
        const auto write = [&folder](const QString &name, const QByteArray &bytes) {
            QFile f(folder + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // Valid metadata, so that the rows using it are refused for their layout and not for this
        // file.
        const QByteArray info =
            R"({"CFBundleIdentifier":"org.velmora.test","CFBundleShortVersionString":"1.2"})";
        if (layout == u"missing") {
            // This path is never created.
            folder = env.dir.path() + QStringLiteral("/gone/Velmora.app");
        } else if (layout == u"plain folder") {
            write(QStringLiteral("notes.txt"), "mine");
        } else if (layout == u"build tree") {
            // As a build folder once was: the program at the top, next to Info.json.
            write(QStringLiteral("Info.json"), info);
            writeScript(folder + QStringLiteral("/velmora"), QStringLiteral("true"));
            write(QStringLiteral("CMakeCache.txt"), "CMAKE_BUILD_TYPE:STRING=Release\n");
            write(QStringLiteral("notes.txt"), "mine");
        } else if (layout == u"no program") {
            write(QStringLiteral("Info.json"), info);
            // The bin folder exists but is empty: the folder alone does not make an app.
            QDir().mkpath(folder + QStringLiteral("/bin"));
        } else if (layout == u"linked info") {
            // Starts from the fully valid installed app and turns only its Info.json into a link,
            // so the link is the one reason for the refusal. The app is renamed, so env.bundle no
            // longer exists after this.
            folder = QFileInfo(env.bundle).path() + QStringLiteral("/Linked.app");
            QVERIFY(QDir().rename(env.bundle, folder));
            QVERIFY(QFile::rename(folder + QStringLiteral("/Info.json"),
                                  env.dir.path() + QStringLiteral("/info")));
            QVERIFY(
                QFile::link(env.dir.path() + QStringLiteral("/info"), folder + QStringLiteral("/Info.json")));
        }
        const auto before = snapshot(folder);
        UpdateServices s = env.services();
        UpdateChecker checker(
            QStringLiteral("k"), env.feedURL(), folder,
            UpdateChecker::defaultAppBundleValidator(env.identity()), {},
            [&env](const QString &staged) { env.installedWith.append(staged); }, s);
        // Set by hand, without a check, to show that the refusal also clears the flag.
        checker.setUpdateAvailable(true);
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        QVERIFY(!checker.updateAvailable());
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::idle);
        QCOMPARE(checker.installError(), QStringLiteral("Cannot update in the current location. Move the app "
                                                        "to your Applications folder and try again."));
        // The refusal comes before any network traffic, and the snapshot below shows that the
        // folder's content was not touched.
        QCOMPARE(env.site.requests().size(), 0);
        QVERIFY(env.installedWith.isEmpty());
        QCOMPARE(snapshot(folder), before);
    }

    void buildTreeIsNoAppFolder()
    {
        // The folder this build's program runs from, which an update once replaced whole.
        const QString buildTree = QFileInfo(QStringLiteral(VELMORA_APP_PATH)).absolutePath();
        // If the build wrote an Info.json next to its program, the layout check would have to tell
        // the two kinds of folder apart by other marks.
        QVERIFY(!QFileInfo::exists(buildTree + QStringLiteral("/Info.json")));
        QVERIFY(!AppBundle(buildTree).hasInstalledLayout());
    }

    void goodUpdateIsStagedVerifiedAndHandedOn()
    {
        Env env(m_key);
        env.serveDownload(env.archive(QStringLiteral("Velmora.app"), [&](const QString &parent) {
            env.release(parent, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                        m_key.privateKeyPem);
        }));
        UpdateChecker &checker = env.make();
        env.offer();
        QList<UpdateChecker::UpdatePhase> phases;
        // Connected after the offer, so the list holds only the phases of the install.
        connect(&checker, &UpdateChecker::updatePhaseChanged, this,
                [&] { phases.append(checker.updatePhase()); });
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));

        // There is no return to idle after a successful hand-over. The failing cases below do go
        // back to idle.
        QCOMPARE(phases,
                 (QList{UpdateChecker::UpdatePhase::downloading, UpdateChecker::UpdatePhase::installing}));
        QVERIFY2(!checker.installError(), qPrintable(checker.installError().value_or(QString())));
        QCOMPARE(env.installedWith.size(), 1);
        const QString staged = env.installedWith.first();
        QVERIFY(staged.endsWith(QStringLiteral("/Velmora.app")));
        const QFileInfo staging(QFileInfo(staged).path());
        QVERIFY(staging.fileName().startsWith(QStringLiteral("VLMUpdate-")));
        QCOMPARE(staging.path(), env.tempDir);
        // Only the owner may enter the staging folder, so other users of the machine cannot swap
        // files between the verification and the install.
        QCOMPARE(modeOf(staging.filePath()), 0700u);
        QCOMPARE(env.leftovers(), QStringList{staging.fileName()}); // the archive is gone
        QCOMPARE(readAll(staged + QStringLiteral("/lib/libvm.so.1")), QByteArray("library new"));
        // The API key goes out with the download as well as with the feed request.
        QCOMPARE(
            env.site.requests("GET", QStringLiteral("/api/mac-download.php")).first().header("X-Api-Key"),
            QByteArray("test-key"));
    }

    void verificationRunsOffTheMainThread()
    {
        Env env(m_key);
        // Built directly on disk and handed over by a stage that returns its path, so this test
        // needs no download.
        const QString staged =
            env.release(env.dir.path() + QStringLiteral("/staging"), QString::fromLatin1(kIdentifier),
                        QString::fromLatin1(kTeam), m_key.privateKeyPem);
        // Atomic because the validator writes it on another thread while this one runs the event
        // loop.
        std::atomic<QThread *> verifiedOn = nullptr;
        const auto verify = UpdateChecker::defaultAppBundleValidator(env.identity());
        UpdateServices s = env.services();
        UpdateChecker checker(
            QStringLiteral("k"), env.feedURL(), env.bundle,
            [&verifiedOn, verify](const QString &app) {
                verifiedOn = QThread::currentThread();
                verify(app);
            },
            [staged](QUrl) -> QCoro::Task<QString> { co_return staged; },
            [&env](const QString &app) { env.installedWith.append(app); }, s);
        env.feed(feedBody("1.3", "https://updates.test/api/mac-download.php"));
        QCoro::waitFor(checker.checkForUpdates(true));
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        QCOMPARE(env.installedWith, QStringList{staged});
        // Checked first, because a validator that never ran would leave a null pointer, which also
        // differs from the current thread.
        QVERIFY(verifiedOn.load());
        QVERIFY(verifiedOn.load() != QThread::currentThread());
    }

    void badDownloadsAreRefused_data()
    {
        // The first four rows yield no app to verify. In the others an app is found and unpacked,
        // but it fails verification.
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("message");
        QTest::newRow("no Velmora.app in the archive") << "other name" << kNoApp;
        QTest::newRow("app inside a subfolder") << "subfolder" << kNoApp;
        QTest::newRow("Velmora.app is a file") << "file" << kNoApp;
        QTest::newRow("error page instead of an archive") << "error page" << kNoApp;
        QTest::newRow("another identifier") << "identifier" << kFailedVerification;
        QTest::newRow("unsigned") << "unsigned" << kFailedVerification;
        QTest::newRow("signed with another key") << "other key" << kFailedVerification;
        QTest::newRow("signed by another team") << "other team" << kFailedVerification;
        QTest::newRow("file changed after signing") << "tampered" << kFailedVerification;
        QTest::newRow("file added after signing") << "added" << kFailedVerification;
    }

    void badDownloadsAreRefused()
    {
        QFETCH(QString, variant);
        QFETCH(QString, message);
        Env env(m_key);
        const QString id = QString::fromLatin1(kIdentifier);
        const QString team = QString::fromLatin1(kTeam);
        const QByteArray pem = m_key.privateKeyPem;
        // Changes the app after it was signed and before it is zipped, so the signature itself is
        // genuine but no longer fits the content.
        const auto signedRelease = [&](const std::function<void(const QString &app)> &after) {
            return env.archive(QStringLiteral("Velmora.app"),
                               [&](const QString &parent) { after(env.release(parent, id, team, pem)); });
        };
        if (variant == u"other name") {
            env.serveDownload(env.archive(QStringLiteral("Other.app"), [&](const QString &parent) {
                // The app is correctly signed and only its folder name is wrong.
                QVERIFY(
                    QDir().rename(env.release(parent, id, team, pem), parent + QStringLiteral("/Other.app")));
            }));
        } else if (variant == u"subfolder") {
            env.serveDownload(env.archive(QStringLiteral("sub"), [&](const QString &parent) {
                // Only the top level of the archive is searched for the app.
                env.release(parent + QStringLiteral("/sub"), id, team, pem);
            }));
        } else if (variant == u"file") {
            env.serveDownload(env.archive(QStringLiteral("Velmora.app"), [&](const QString &parent) {
                // The name is right, but it belongs to a plain file where a folder is expected.
                writeScript(parent + QStringLiteral("/Velmora.app"), QStringLiteral("true"));
            }));
        } else if (variant == u"error page") {
            // The page fails as an archive without an app, and its status 404 does not appear in
            // the message.
            env.serveDownload("<html>Not Found</html>", 404);
        } else if (variant == u"identifier") {
            env.serveDownload(env.archive(QStringLiteral("Velmora.app"), [&](const QString &parent) {
                // Signed with the right key and team under another identifier, so the identifier
                // alone causes the refusal.
                env.release(parent, QStringLiteral("org.other.app"), team, pem);
            }));
        } else if (variant == u"unsigned") {
            env.serveDownload(env.archive(QStringLiteral("Velmora.app"),
                                          [&](const QString &parent) { env.release(parent, id, team, {}); }));
        } else if (variant == u"other key") {
            env.serveDownload(env.archive(QStringLiteral("Velmora.app"), [&](const QString &parent) {
                // Identifier and team are right and the signature matches the content, but the key
                // is not the one in the checker's identity.
                env.release(parent, id, team, m_otherKey.privateKeyPem);
            }));
        } else if (variant == u"other team") {
            env.serveDownload(env.archive(QStringLiteral("Velmora.app"), [&](const QString &parent) {
                env.release(parent, id, QStringLiteral("OTHERTEAM"), pem);
            }));
        } else if (variant == u"tampered") {
            env.serveDownload(signedRelease([](const QString &app) {
                // Overwrites the program, which no longer matches what was signed.
                writeScript(app + QStringLiteral("/bin/velmora"), QStringLiteral("echo pwned"));
            }));
        } else if (variant == u"added") {
            env.serveDownload(signedRelease([](const QString &app) {
                // No signed file is altered here. An extra file must also fail, or a release could
                // carry content that the signature does not cover.
                writeScript(app + QStringLiteral("/lib/preload.sh"), QStringLiteral("echo pwned"));
            }));
        }

        const auto installed = snapshot(env.bundle);
        UpdateChecker &checker = env.make();
        env.offer();
        // Taken before the attempt and compared after it: a failed install hides the offer but
        // keeps its address.
        const auto offered = checker.pendingDownloadURL();
        QVERIFY(checker.updateAvailable());
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::idle);
        QCOMPARE(checker.installError(), message);
        QVERIFY(!checker.updateAvailable());
        QCOMPARE(checker.pendingDownloadURL(), offered); // kept through the failure
        QVERIFY(env.installedWith.isEmpty());
        // The installed app must be unchanged after a refusal, file for file.
        QCOMPARE(snapshot(env.bundle), installed);
        QCOMPARE(env.leftovers(), QStringList()); // neither the archive nor the staging folder stays
    }

    void archivesOverTheLimitsAreRefused_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("download at the limit") << "release"
                                               << "download at size" << true;
        QTest::newRow("download one byte over") << "release"
                                                << "download under size" << false;
        QTest::newRow("more entries than allowed") << "release"
                                                   << "entries" << false;
        QTest::newRow("zip bomb") << "bomb"
                                  << "unpacked" << false;
        QTest::newRow("zip bomb that understates its size") << "lying bomb"
                                                            << "unpacked" << false;
    }

    void archivesOverTheLimitsAreRefused()
    {
        QFETCH(QString, archive);
        QFETCH(QString, limit);
        QFETCH(bool, accepted);
        Env env(m_key);
        // A signed release, with 4 MiB of zeros (some kilobytes zipped) in the bombs.
        const QByteArray zip = env.archive(QStringLiteral("Velmora.app"), [&](const QString &parent) {
            // Built without release(), because the big file has to be added before signing. The
            // archive is then valid in all respects but its size.
            const QString app = makeApp(parent, QStringLiteral("new"), env.marker,
                                        QString::fromLatin1(kIdentifier), QStringLiteral("1.3"));
            if (archive != u"release") {
                QFile big(app + QStringLiteral("/lib/big"));
                QVERIFY(big.open(QIODevice::WriteOnly));
                // 4 << 20 is 4194304 bytes.
                big.write(QByteArray(4 << 20, '\0'));
            }
            CodeSignature::sign(app, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                                m_key.privateKeyPem);
        });
        // Rewrites the size recorded for the big file to 1000 bytes while the packed data still
        // inflates to 4 MiB, so the declared sizes alone would pass.
        env.serveDownload(
            archive == u"lying bomb" ? declareSize(zip, QStringLiteral("Velmora.app/lib/big"), 1000) : zip);
        UpdateServices s = env.services();
        // The download limit is inclusive: an archive of exactly the limit is accepted, and with
        // the limit one byte lower it is refused. For the bombs the floor is lowered to 1 MiB,
        // which is under the 4 MiB they unpack to.
        if (limit == u"download at size")
            s.limits.maxDownloadBytes = zip.size();
        else if (limit == u"download under size")
            s.limits.maxDownloadBytes = zip.size() - 1;
        else if (limit == u"entries")
            s.limits.maxEntries = 5; // the release has 12
        else if (limit == u"unpacked")
            s.limits.minUnpackedBytes = 1 << 20;

        UpdateChecker &checker = env.make({}, true, s);
        env.offer();
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        if (accepted) {
            QVERIFY2(!checker.installError(), qPrintable(checker.installError().value_or(QString())));
            QCOMPARE(env.installedWith.size(), 1);
            return;
        }
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::idle);
        // Limits are reported as failed downloads and not as failed verification, since the app
        // was never looked at.
        QVERIFY2(checker.installError().value_or(QString()).startsWith(QStringLiteral("Download failed: ")),
                 qPrintable(checker.installError().value_or(QString())));
        QVERIFY(env.installedWith.isEmpty());
        QCOMPARE(env.leftovers(), QStringList());
    }

    // An archive may unpack to four times its own size or to the floor, whichever is more. The
    // archive is examined in up to three runs of unzip: -Zt reads the declared total, -p inflates
    // without writing files, and -o unpacks. A refusal stops the sequence, so the recorded runs
    // show which step caught it.
    void unpackedLimitFollowsTheArchive_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<qint64>("floor");     // the least an archive may unpack to; 0: the default
        QTest::addColumn<qint64>("limit");     // named when the archive is refused
        QTest::addColumn<QStringList>("runs"); // of unzip, by their first argument
        const qint64 defaultFloor = UpdateLimits().minUnpackedBytes;
        const QStringList all{"-Zt", "-p", "-o"};
        QTest::newRow("a release") << "release" << qint64(0) << qint64(0) << all;
        QTest::newRow("declaring 2.1 GB")
            << "declares 2.1 GB" << qint64(0) << defaultFloor << QStringList{"-Zt"};
        // 256 KiB of noise is well over the 64 KiB floor. The zip is about as large as the noise,
        // though, so four times its size allows roughly 1 MiB.
        QTest::newRow("unpacking to less than four times its size")
            << "incompressible" << qint64(64 << 10) << qint64(0) << all;
        // 4 MiB of zeros pack into a few kilobytes. Four times that is below the floor, so the
        // floor of 64 KiB is the limit named, and the declared total already exceeds it.
        QTest::newRow("declaring more than four times its size")
            << "zeros" << qint64(64 << 10) << qint64(64 << 10) << QStringList{"-Zt"};
        // The declared size passes the first run, and the second finds out by counting what really
        // comes out.
        QTest::newRow("inflating to more than four times its size")
            << "understated zeros" << qint64(64 << 10) << qint64(64 << 10) << QStringList{"-Zt", "-p"};
    }

    void unpackedLimitFollowsTheArchive()
    {
        QFETCH(QString, archive);
        QFETCH(qint64, floor);
        QFETCH(qint64, limit);
        QFETCH(QStringList, runs);
        Env env(m_key);
        QByteArray zip = env.archive(QStringLiteral("Velmora.app"), [&](const QString &parent) {
            // Left unsigned, because the function under test unpacks and does not verify.
            const QString app = makeApp(parent, QStringLiteral("new"), env.marker);
            QFile big(app + QStringLiteral("/lib/big"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            if (archive == u"incompressible") {
                QByteArray noise(256 << 10, Qt::Uninitialized);
                // A fixed seed gives the same noise in each run. The call fills 32-bit numbers,
                // hence 262144 / 4 = 65536 of them.
                QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
                big.write(noise);
            } else if (archive.endsWith(u"zeros")) {
                big.write(QByteArray(4 << 20, '\0'));
            } else {
                big.write("small");
            }
        });
        if (archive == u"declares 2.1 GB")
            zip = declareSize(zip, QStringLiteral("Velmora.app/lib/big"), 2'100'000'000);
        else if (archive == u"understated zeros")
            zip = declareSize(zip, QStringLiteral("Velmora.app/lib/big"), 1000);
        const QString zipPath = env.dir.filePath(QStringLiteral("update.zip"));
        QFile out(zipPath);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(zip) == zip.size());
        // Closed so that all bytes are in the file before unzip, a separate process, reads it.
        out.close();
        const QString unzip = env.dir.filePath(QStringLiteral("unzip"));
        const QString log = env.dir.filePath(QStringLiteral("unzip.log"));
        writeScript(unzip, QStringLiteral("echo \"$1\" >> '%1'\nexec /usr/bin/unzip \"$@\"").arg(log));
        UpdateLimits limits;
        if (floor > 0)
            limits.minUnpackedBytes = floor;

        QString error;
        try {
            const QString staged = UpdateChecker::extractUpdateArchive(zipPath, env.tempDir, unzip, limits);
            QVERIFY(QFileInfo(staged + QStringLiteral("/lib/big")).isFile());
        } catch (const AppError &e) {
            error = e.description();
        }
        // A limit of 0 in the row means that no error is expected. The size is formatted with the
        // system locale, as the message shows it to the user.
        QCOMPARE(error, limit ? QStringLiteral("The update archive unpacks to more than %1.")
                                    .arg(QLocale::system().formattedDataSize(limit))
                              : QString());
        QCOMPARE(readLines(log), runs);
        if (limit)
            QCOMPARE(env.leftovers(), QStringList());
    }

    void downloadIsWrittenAsItArrives()
    {
        Env env(m_key);
        // The server pauses after 40 of 48 MiB, which leaves a moment when the amount that should
        // be on disk is known exactly.
        StreamingServer site({.contentType = "application/zip",
                              .fillerBytes = 48 << 20,
                              .filler = '\0',
                              .stallAfter = 40 << 20});
        QVERIFY(site.start());
        UpdateChecker &checker = env.make();
        // The task starts at once and then waits for the network. It is kept in a variable so that
        // the test can look at the transfer before waiting for its end.
        QCoro::Task<void> install =
            checker.installUpdate(QUrl(site.apiBaseUrl().toString() + QStringLiteral("mac-download.php")));
        // While this thread is busy, the download takes no more off the connection than it holds
        // for it: the site soon cannot send.
        QVERIFY2(!site.waitForBytesSent(32 << 20, 500),
                 qPrintable(QStringLiteral("%1 bytes taken while nothing wrote them").arg(site.bytesSent())));
        // Every byte that came is in the file while the transfer goes on. The file has no name
        // yet: it is found among this process's open files.
        const auto written = [&env] {
            // Each entry here is a link to an open file. Its target still begins with the
            // temporary folder's path when the file has no name there, and size() follows the link
            // to the file.
            for (const QFileInfo &fd :
                 QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System))
                if (fd.symLinkTarget().startsWith(env.tempDir + QLatin1Char('/')))
                    return fd.size();
            // No such file is open yet. This never equals the expected size, so the wait goes on.
            return qint64(-1);
        };
        // Checked as the bytes come, however slowly a busy machine writes them.
        QTRY_COMPARE_WITH_TIMEOUT(written(), qint64(40 << 20), 120000);
        // 8 MiB are still to come, so the data was written during the transfer and not at its end.
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::downloading);
        site.resume();
        QCoro::waitFor(install);
        QCOMPARE(checker.installError(), kNoApp); // all of it, zeros, arrived
        QCOMPARE(env.leftovers(), QStringList());
    }

    void oversizedFeedIsInvalid_data()
    {
        QTest::addColumn<qint64>("padding"); // after the offer; -1: without end
        // 2 << 20 is 2 MiB of filler behind the offer.
        QTest::newRow("padded past the limit") << qint64(2 << 20);
        QTest::newRow("without end") << qint64(-1);
    }

    void oversizedFeedIsInvalid()
    {
        QFETCH(qint64, padding);
        Env env(m_key);
        // The reply starts with a complete, valid offer of 1.3. A checker that stopped reading
        // there and used it would show an update, so the whole reply has to be refused for its
        // size.
        StreamingServer site(
            {.head = feedBody("1.3", "https://updates.test/api/mac-download.php"), .fillerBytes = padding});
        QVERIFY(site.start());
        UpdateChecker checker(QStringLiteral("k"), QUrl(site.apiBaseUrl().toString() + "mac-updates.php"),
                              env.bundle, {}, {}, {}, env.services());
        QCoro::waitFor(checker.checkForUpdates(true));
        QCOMPARE(checker.checkError(), UpdateCheckError::invalid());
        QVERIFY(!checker.updateAvailable());
        // The checker must also hang up, or the endless reply would go on arriving after the
        // error.
        QTRY_VERIFY(!site.hasOpenConnection());
    }

    // The staged app's version must be spelled exactly like the offered one, after a leading "v"
    // is removed, and must still be newer than the installed app.
    void stagedAppMustBeTheOfferedVersion_data()
    {
        QTest::addColumn<QString>("offered"); // empty: no check offered anything
        QTest::addColumn<QString>("staged");  // the staged app's own version, empty for none
        QTest::addColumn<QString>("installedMeanwhile");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the offered version") << "1.3"
                                             << "1.3" << QString() << true;
        QTest::newRow("offered with a v") << "v1.3"
                                          << "1.3" << QString() << true;
        // A correctly signed old release must not pass as the new one, or an update could take the
        // app back to an earlier version.
        QTest::newRow("older than the running app") << "1.3"
                                                    << "0.9.0" << QString() << false;
        QTest::newRow("the running version") << "1.3"
                                             << "1.2" << QString() << false;
        QTest::newRow("newer than the offer") << "1.3"
                                              << "1.4" << QString() << false;
        // 1.3.0 and 1.3 are equal when compared as versions, but here the text has to match.
        QTest::newRow("the offer written otherwise") << "1.3"
                                                     << "1.3.0" << QString() << false;
        QTest::newRow("no version") << "1.3" << QString() << QString() << false;
        // An install can be called with an address although no check has offered anything. There
        // is then no version to compare with, so the app is refused.
        QTest::newRow("nothing offered") << QString() << "1.3" << QString() << false;
        // The offer of 1.3 was made while 1.2 was installed, and by the time of the install 1.3 is
        // already there.
        QTest::newRow("the offer is no longer newer") << "1.3"
                                                      << "1.3"
                                                      << "1.3" << false;
    }

    void stagedAppMustBeTheOfferedVersion()
    {
        QFETCH(QString, offered);
        QFETCH(QString, staged);
        QFETCH(QString, installedMeanwhile);
        QFETCH(bool, accepted);
        Env env(m_key);
        env.serveDownload(env.archive(QStringLiteral("Velmora.app"), [&](const QString &parent) {
            // Each staged app has a valid signature, so its version is the only reason for a
            // refusal.
            env.release(parent, QString::fromLatin1(kIdentifier), QString::fromLatin1(kTeam),
                        m_key.privateKeyPem, staged);
        }));
        UpdateChecker &checker = env.make();
        if (!offered.isEmpty())
            env.offer(offered);
        // Writes another version into the installed app's folder after the offer, which shows that
        // the installed version is read again at install time.
        if (!installedMeanwhile.isEmpty())
            makeApp(QFileInfo(env.bundle).path(), QStringLiteral("old"), env.marker,
                    QString::fromLatin1(kIdentifier), installedMeanwhile);
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        if (accepted) {
            QVERIFY2(!checker.installError(), qPrintable(checker.installError().value_or(QString())));
            QCOMPARE(env.installedWith.size(), 1);
        } else {
            QCOMPARE(checker.installError(), kFailedVerification);
            QVERIFY(env.installedWith.isEmpty());
            QCOMPARE(env.leftovers(), QStringList());
        }
    }

    void failedDownloadIsReported()
    {
        Env env(m_key);
        UpdateChecker &checker = env.make();
        // Nothing listens on port 1, so the system's own reason, "Connection refused", must appear
        // in the message.
        QCoro::waitFor(
            checker.installUpdate(QUrl(QStringLiteral("http://127.0.0.1:1/api/mac-download.php"))));
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::idle);
        QVERIFY2(checker.installError()->startsWith(QStringLiteral("Download failed: Connection refused")),
                 qPrintable(*checker.installError()));
    }

    void downloadRedirectToAnotherOriginIsNotFollowed()
    {
        Env env(m_key);
        FakeSite other;
        QVERIFY(other.start());
        env.site.setReply(
            "GET", QStringLiteral("/api/mac-download.php"),
            FakeReply::json("", 302).withHeader("Location", other.baseUrl().toString().toUtf8() + "/x.zip"));
        UpdateChecker &checker = env.make();
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        // The redirect itself is the failure, and the count below shows that the other server was
        // never asked.
        QVERIFY(checker.installError()->startsWith(QStringLiteral("Download failed: ")));
        QCOMPARE(other.requests().size(), 0);
    }

    // Several kinds share one message. The two where the old app survived say so, while a failed
    // rollback asks for a new installation. Other errors show their own description after
    // "Download failed: ".
    void stagingFailuresAreMapped_data()
    {
        QTest::addColumn<int>("kind"); // an UpdateError kind, or -1 for another error
        QTest::addColumn<QString>("message");
        QTest::newRow("app not found") << int(UpdateError::appNotFoundInZip) << kNoApp;
        QTest::newRow("invalid app") << int(UpdateError::invalidAppBundle) << kNoApp;
        QTest::newRow("identifier") << int(UpdateError::invalidBundleIdentifier) << kFailedVerification;
        QTest::newRow("signature") << int(UpdateError::invalidCodeSignature) << kFailedVerification;
        QTest::newRow("preparation") << int(UpdateError::installPreparationFailed)
                                     << QStringLiteral(
                                            "The update could not be installed. Your current app was kept.");
        QTest::newRow("replacement") << int(UpdateError::installReplacementFailed)
                                     << QStringLiteral(
                                            "The update could not be installed. Your current app was kept.");
        QTest::newRow("rollback")
            << int(UpdateError::installRollbackFailed)
            << QStringLiteral("The update could not be installed safely. Please reinstall Velmora.");
        QTest::newRow("any other error") << -1 << QStringLiteral("Download failed: disk full");
    }

    void stagingFailuresAreMapped()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        Env env(m_key);
        // Takes the place of the whole download, so each kind can be raised without building an
        // archive for it.
        UpdateChecker &checker = env.make([kind](QUrl) -> QCoro::Task<QString> {
            if (kind < 0)
                throw PlatformError(QStringLiteral("disk full"));
            throw UpdateError(UpdateError::Kind(kind));
            // Never reached, but it is the keyword that makes this lambda a coroutine: the
            // exception then travels inside the returned task instead of leaving the call itself.
            co_return QString();
        });
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::idle);
        QCOMPARE(checker.installError(), message);
    }

    void installerReplacesTheAppAndTheAppEndsHalfASecondLater()
    {
        Env env(m_key);
        const QString staged =
            env.release(env.dir.path() + QStringLiteral("/staging"), QString::fromLatin1(kIdentifier),
                        QString::fromLatin1(kTeam), m_key.privateKeyPem);
        // Taken now, because the staging folder is gone once the script has finished.
        const auto newTree = snapshot(staged);
        // The last argument leaves the install runner empty, so this test runs the real script.
        UpdateChecker &checker =
            env.make([staged](QUrl) -> QCoro::Task<QString> { co_return staged; }, false);
        env.offer();
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        QVERIFY2(!checker.installError(), qPrintable(checker.installError().value_or(QString())));
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::installing);

        const QStringList scripts = QDir(env.tempDir).entryList({QStringLiteral("velmora_update_*.sh")});
        QCOMPARE(scripts.size(), 1);
        // The script is executable for all and writable only by its owner.
        QCOMPARE(modeOf(env.tempDir + QLatin1Char('/') + scripts.first()), 0755u);

        // 499 ms and then 1 ms more pin the delay at exactly 500 ms. The clock is manual, so the
        // exit cannot come early by accident.
        env.clock.advance(499);
        QVERIFY(env.exitCodes.isEmpty());
        env.clock.advance(1);
        QCOMPARE(env.exitCodes, QList<int>{0});

        // The started app writes its name to the marker file. "new" therefore proves that the
        // script both replaced the app and launched it.
        QTRY_COMPARE_WITH_TIMEOUT(readLines(env.marker), QStringList{QStringLiteral("new")}, 20000);
        QCOMPARE(snapshot(env.bundle), newTree);
        QVERIFY(!QFileInfo::exists(QFileInfo(staged).path()));
    }

    void installerThatCannotStartIsReported_data()
    {
        QTest::addColumn<bool>("missingTempDir");
        QTest::newRow("script cannot be written") << true;
        QTest::newRow("shell cannot be started") << false;
    }

    void installerThatCannotStartIsReported()
    {
        QFETCH(bool, missingTempDir);
        Env env(m_key);
        UpdateServices s = env.services();
        // Only the checker gets the missing folder; env.tempDir still names the existing one,
        // which is searched for scripts below.
        if (missingTempDir)
            s.tempDir = env.dir.path() + QStringLiteral("/missing");
        else
            s.tools.shell = env.dir.path() + QStringLiteral("/no-shell");
        const QString staged =
            env.release(env.dir.path() + QStringLiteral("/staging"), QString::fromLatin1(kIdentifier),
                        QString::fromLatin1(kTeam), m_key.privateKeyPem);
        UpdateChecker &checker =
            env.make([staged](QUrl) -> QCoro::Task<QString> { co_return staged; }, false, s);
        env.offer();
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::idle);
        QVERIFY2(checker.installError()->startsWith(QStringLiteral("Could not start the install script: ")),
                 qPrintable(*checker.installError()));
        // With a shell that cannot start, the script had already been written, so it has to be
        // deleted again.
        QVERIFY(QDir(env.tempDir).entryList({QStringLiteral("velmora_update_*.sh")}).isEmpty());
        // No exit may be waiting on the clock, otherwise the app would close half a second later
        // with nothing there to restart it.
        QCOMPARE(env.clock.pendingCount(), 0);
        // The staged app is left where it is when the script could not start.
        QVERIFY(QFileInfo::exists(staged));
    }

    void failedScriptIsShownAtTheNextStart()
    {
        Env env(m_key);
        UpdateServices s = env.services();
        // Moving the installed app aside fails: the script keeps it and starts it again.
        s.tools.move = env.dir.path() + QStringLiteral("/mv");
        writeFailingStub(s.tools.move, QStringLiteral("/bin/mv"), {1}, env.dir.path() + QStringLiteral("/n"));
        // With no program to show a message, the failure reaches the user through the status file
        // alone.
        s.tools.alert = env.dir.path() + QStringLiteral("/no-notify-send");
        const QString staged =
            env.release(env.dir.path() + QStringLiteral("/staging"), QString::fromLatin1(kIdentifier),
                        QString::fromLatin1(kTeam), m_key.privateKeyPem);
        const auto installed = snapshot(env.bundle);
        UpdateChecker &checker =
            env.make([staged](QUrl) -> QCoro::Task<QString> { co_return staged; }, false, s);
        env.offer();
        QCoro::waitFor(checker.installUpdate(env.downloadURL()));
        // At this point the hand-over has succeeded. The script fails later, when this checker can
        // no longer report it.
        QCOMPARE(checker.updatePhase(), UpdateChecker::UpdatePhase::installing);
        // The script starts the kept app again, and the marker shows that it is the old one.
        QTRY_COMPARE_WITH_TIMEOUT(readLines(env.marker), QStringList{QStringLiteral("old")}, 20000);
        QCOMPARE(snapshot(env.bundle), installed);

        // The app as started again.
        UpdateChecker next(QStringLiteral("k"), env.feedURL(), env.bundle, {}, {}, {}, s);
        QSignalSpy shown(&next, &UpdateChecker::installErrorChanged);
        // Reading sets the error and deletes the file, which is why the second call further down
        // finds nothing.
        next.readInstallStatus();
        QCOMPARE(next.installError(),
                 QStringLiteral("The update could not be installed. Your current app was kept."));
        QCOMPARE(shown.count(), 1);
        QVERIFY(!QFileInfo::exists(env.statusFile));
        next.setInstallError(std::nullopt); // the alert closes
        next.readInstallStatus();           // and does not come back
        QVERIFY(!next.installError());
    }

    // Only a plain, small file with text in it is shown. The other kinds give no message, and none
    // of them may stay on disk.
    void statusFileIsReadWithCare_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown"); // empty: nothing
        QTest::newRow("none") << "none" << QString();
        QTest::newRow("a reason") << "reason"
                                  << "Disk full.";
        QTest::newRow("empty") << "empty" << QString();
        QTest::newRow("a link to /dev/zero") << "zero link" << QString();
        QTest::newRow("too large") << "large" << QString();
    }

    void statusFileIsReadWithCare()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        Env env(m_key);
        QDir().mkpath(QFileInfo(env.statusFile).path());
        QFile f(env.statusFile);
        if (kind == u"reason" || kind == u"empty" || kind == u"large") {
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The final line feed is not part of the message shown. The 5000 bytes stand for a
            // file too large to be a reason, and 0 bytes give the empty one.
            f.write(kind == u"reason" ? QByteArray("Disk full.\n")
                                      : QByteArray(kind == u"large" ? 5000 : 0, 'x'));
            f.close();
        } else if (kind == u"zero link") {
            // Reading this to its end would never finish, so the link must not be followed.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), env.statusFile));
        }
        UpdateChecker &checker = env.make();
        checker.readInstallStatus();
        QCOMPARE(checker.installError().value_or(QString()), shown);
        // exists() follows links, so the second test is needed to be sure that the link itself has
        // gone too.
        QVERIFY(!QFileInfo(env.statusFile).exists() && !QFileInfo(env.statusFile).isSymLink());
    }
};

// Network replies, the manual hand-overs between threads and the waiting macros all need this
// application object's event loop; no window is shown.
QTEST_GUILESS_MAIN(TestUpdateChecker)
#include "tst_updatechecker.moc"
