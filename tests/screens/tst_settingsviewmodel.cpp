/*
 * Checks the settings view model against a fake site, a scripted sign-in service and a hand-moved
 * clock. init() starts signed out with working replies in place; a test then reports a user
 * through m_auth, waits until the store has taken it up, builds a model and calls appear() where
 * it needs the loads. Replies can be held at the site, which lets a test act while a request is
 * open and then look at what goes out next. Quiet::watch() precedes checks that nothing more was
 * sent. The model and the test share one update checker, which reads its feed from the same site.
 */
#include "APIClient.h"
#include "AppSettings.h"
#include "AuthStore.h"
#include "Clock.h"
#include "FakeSite.h"
#include "Quiet.h"
#include "ScriptedHostedAuth.h"
#include "SettingsViewModel.h"
#include "UpdateChecker.h"
#include "UpdateFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSettings = QStringLiteral("/api/notifications/settings.php");
const QString kBlocked = QStringLiteral("/api/messages/blocked.php");
const QString kBlock = QStringLiteral("/api/messages/block.php");
const QString kNewsletter = QStringLiteral("/api/newsletter-subscribe.php");
const QString kDelete = QStringLiteral("/api/delete-account.php");
const QString kFeed = QStringLiteral("/api/mac-updates.php");

// A body that is not a JSON object gives an empty object, so a comparison with it fails instead of
// crashing.
QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

const HostedAuthUser kMember{
    QStringLiteral("member-1"), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}};

} // namespace

class TestSettingsViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void sectionsFollowTheSession();
    void signedInLoadsBothSideBySide();
    void failedSettingsLoadLocksTheSwitches();
    void quickSwitchChangesSendInOrder();
    void newsletter_data();
    void newsletter();
    void newsletterLatestChoiceWins();
    void blockedUsers();
    void unblock_data();
    void unblock();
    void deletion_data();
    void deletion();
    void updateStatusPrecedence();
    void aboutValues_data();
    void aboutValues();

private:
    std::unique_ptr<SettingsViewModel> makeModel(const QString &bundle = {});
    UpdateChecker &checker();

    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedHostedAuth> m_auth;
    std::unique_ptr<AppSettings> m_appSettings;
    std::unique_ptr<AuthStore> m_store;
    std::unique_ptr<APIClient> m_client;
    std::unique_ptr<UpdateChecker> m_checker;
    QString m_bundle;
};

void TestSettingsViewModel::init()
{
    m_site = std::make_unique<FakeSite>();
    QVERIFY(m_site->start());
    m_site->setReply("GET", kSettings,
                     FakeReply::json(R"({"notify_replies":true,"notify_likes":true,"notify_mentions":true,
                         "notify_admin":false,"notify_follows":false})"));
    m_site->setReply("POST", kSettings, FakeReply::json(R"({"ok":true})"));
    // The list has five entries for four members: "b1" comes twice, which unblock() relies on, and
    // the entries differ in which names they carry, for blockedUsers().
    m_site->setReply("GET", kBlocked,
                     FakeReply::json(R"({"users":[{"uid":"b1","display_name":"Bo"},{"uid":"b2","handle":"cy"},
                         {"uid":"b3"},{"uid":"b4","display_name":"","handle":"dee"},{"uid":"b1","handle":"again"}]})"));
    m_site->setReply("POST", kBlock, FakeReply::json(R"({"ok":true})"));
    m_site->setReply("POST", kNewsletter, FakeReply::json(R"({"ok":true})"));
    m_site->setReply("POST", kDelete, FakeReply::json(R"({"ok":true})"));
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_clock = std::make_unique<ManualClock>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_auth = std::make_unique<ScriptedHostedAuth>();
    m_appSettings = std::make_unique<AppSettings>();
    m_store = std::make_unique<AuthStore>(
        AuthStore::Dependencies{m_auth.get(), m_appSettings->signInSettings(), nullptr, nullptr, {}});
    m_auth->report(std::nullopt);
    // The client takes its tokens from the store, so a sign-in made later in a test still reaches
    // its requests.
    m_client = std::make_unique<APIClient>(m_site->apiBaseUrl(), "key", m_nam.get(), m_store->tokenProvider(),
                                           m_clock.get());
    QDir().mkpath(m_dir->filePath("installed"));
    m_bundle = UpdateFixtures::makeApp(m_dir->filePath("installed"), "old", m_dir->filePath("marker"),
                                       QString::fromLatin1(UpdateFixtures::kIdentifier), "1.2");
}

void TestSettingsViewModel::cleanup()
{
    // Users go before what they depend on: the client has the store's token provider, and the
    // store was given a pointer to m_auth. Another order could leave one of them pointing at a
    // destroyed object.
    m_checker.reset();
    m_client.reset();
    m_store.reset();
    m_auth.reset();
    m_site.reset();
}

UpdateChecker &TestSettingsViewModel::checker()
{
    // Made on first use and then shared, so that the model and the test look at the same checker.
    // cleanup() drops it, and the next test gets one for its own site and bundle.
    if (!m_checker) {
        UpdateServices services;
        services.session = m_nam.get();
        services.clock = m_clock.get();
        services.siteHost = QStringLiteral("127.0.0.1");
        services.mainBundlePath = m_bundle;
        services.tempDir = m_dir->filePath("tmp");
        // The feed name is joined on as text, so the base URL has to end in a slash. The steps for
        // validating, staging and installing stay empty, as no test here asks for an install.
        m_checker = std::make_unique<UpdateChecker>(
            QStringLiteral("key"), QUrl(m_site->apiBaseUrl().toString() + "mac-updates.php"), m_bundle,
            UpdateChecker::AppBundleValidator{}, UpdateChecker::DownloadAndStage{},
            UpdateChecker::InstallRunner{}, services);
    }
    return *m_checker;
}

std::unique_ptr<SettingsViewModel> TestSettingsViewModel::makeModel(const QString &bundle)
{
    return std::make_unique<SettingsViewModel>(SettingsViewModel::Dependencies{
        m_client.get(), m_store.get(), &checker(), QUrl("https://velmora.example"), bundle});
}

void TestSettingsViewModel::sectionsFollowTheSession()
{
    auto model = makeModel();
    model->appear();
    QVERIFY(!model->isSignedIn());
    QCOMPARE(model->accountEmail(), "N/A");
    QVERIFY(!model->notificationSettings()->isLoading());
    Quiet::watch();
    QVERIFY(m_site->requests().isEmpty()); // signed out: nothing is asked

    // A sign-in while open shows the sections but loads nothing: the switches stay absent.
    m_auth->report(kMember);
    QTRY_VERIFY(model->isSignedIn());
    QCOMPARE(model->accountEmail(), "mara@example.com");
    QCOMPARE(model->accountDisplayName(), "Mara Stone");
    QVERIFY(!model->notificationSettings()->hasSettings());
    QVERIFY(!model->notificationSettings()->isLoading());
    Quiet::watch();
    QCOMPARE(m_site->requestCount("GET", kSettings), 0);

    // A second member without name or address follows directly, with no sign-out between. The
    // fallback texts must replace the first member's values.
    m_auth->report(HostedAuthUser{QStringLiteral("member-2"), {}, {}, {}});
    QTRY_COMPARE(model->accountEmail(), "N/A");
    QCOMPARE(model->accountDisplayName(), "Not set");
}

void TestSettingsViewModel::signedInLoadsBothSideBySide()
{
    m_auth->report(kMember);
    QTRY_VERIFY(m_store->isSignedIn());
    // Only the blocked list is held. Were the two loads run one after the other with this one
    // first, the switches would stay locked; heldCount() shows it is still open when they unlock.
    m_site->setReply("GET", kBlocked, FakeReply::json(R"({"users":[{"uid":"b1"}]})").held());
    auto model = makeModel();
    model->appear();
    QVERIFY(model->notificationSettings()->isLoading());
    QTRY_VERIFY(model->notificationSettings()->isEditable()); // not held up by the other load
    QCOMPARE(m_site->heldCount(), 1);
    m_site->releaseHeld();
    QTRY_COMPARE(model->blockedUsers().size(), 1);
    for (const QString &path : {kSettings, kBlocked}) {
        const RecordedRequest r = m_site->requests("GET", path).constFirst();
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
        QVERIFY(r.query.isEmpty());
    }
    // A sign-out keeps what was loaded.
    m_store->signOut();
    QTRY_VERIFY(!model->isSignedIn());
    QCOMPARE(model->blockedUsers().size(), 1);
    QVERIFY(model->notificationSettings()->hasSettings());
}

void TestSettingsViewModel::failedSettingsLoadLocksTheSwitches()
{
    m_auth->report(kMember);
    QTRY_VERIFY(m_store->isSignedIn());
    // The reply has one of the five keys, which counts as a failed load. The switches for admin
    // and follows then read on, though init()'s usual reply has both off, and the whole set stays
    // locked, so setNotifyReplies() sends nothing.
    m_site->setReply("GET", kSettings, FakeReply::json(R"({"notify_replies":true})"));
    auto model = makeModel();
    model->appear();
    NotificationSettingsModel *switches = model->notificationSettings();
    QTRY_VERIFY(!switches->isLoading());
    QVERIFY(switches->notifyAdmin() && switches->notifyFollows());
    QVERIFY(!switches->isEditable());
    switches->setNotifyReplies(false);
    Quiet::watch();
    QCOMPARE(m_site->requestCount("POST", kSettings), 0);
}

void TestSettingsViewModel::quickSwitchChangesSendInOrder()
{
    m_auth->report(kMember);
    QTRY_VERIFY(m_store->isSignedIn());
    auto model = makeModel();
    model->appear();
    NotificationSettingsModel *switches = model->notificationSettings();
    QTRY_VERIFY(switches->isEditable());
    // Holding the first POST keeps it open while two more switches change. They must wait for its
    // answer and then go out together, giving two requests and not three.
    m_site->queueReply("POST", kSettings, FakeReply::json(R"({"ok":true})").held());
    switches->setNotifyReplies(false);
    QTRY_COMPARE(m_site->heldCount(), 1);
    switches->setNotifyFollows(true); // "New Followers"
    switches->setNotifyMentions(false);
    m_site->releaseHeld();
    QTRY_COMPARE(m_site->requestCount("POST", kSettings), 2);
    Quiet::watch();
    QCOMPARE(m_site->requestCount("POST", kSettings), 2);
    // The second body is the whole set, not just the changes: replies off from the first request,
    // mentions off and follows on from the wait, likes and admin as loaded.
    QCOMPARE(bodyOf(m_site->requests("POST", kSettings).at(1)), (QJsonObject{{"notify_replies", false},
                                                                             {"notify_likes", true},
                                                                             {"notify_mentions", false},
                                                                             {"notify_admin", false},
                                                                             {"notify_follows", true}}));
}

void TestSettingsViewModel::newsletter_data()
{
    QTest::addColumn<QString>("email"); // null: signed out
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("requests");
    QTest::newRow("signed out") << QString() << 200 << QByteArray(R"({"ok":true})") << 0;
    // QString() is null, while QString("") is empty but not null, and newsletter() signs in for
    // any address that is not null. So this row tests a signed-in member without an address, for
    // whom nothing may be sent either.
    QTest::newRow("no address") << QString("") << 200 << QByteArray(R"({"ok":true})") << 0;
    QTest::newRow("sent") << QString("mara@example.com") << 200 << QByteArray(R"({"ok":true})") << 1;
    QTest::newRow("refused, switch kept")
        << QString("mara@example.com") << 200 << QByteArray(R"({"ok":false,"error":"no"})") << 1;
    QTest::newRow("failed, switch kept") << QString("mara@example.com") << 500 << QByteArray("{}") << 1;
}

void TestSettingsViewModel::newsletter()
{
    QFETCH(QString, email);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    if (!email.isNull()) {
        m_auth->report(HostedAuthUser{QStringLiteral("member-1"), {}, email, {}});
        QTRY_VERIFY(m_store->isSignedIn());
    }
    m_site->setReply("POST", kNewsletter, FakeReply::json(reply, status));
    auto model = makeModel();
    QVERIFY(!model->isSubscribed()); // off at every opening
    model->setSubscribed(true);
    QFETCH(int, requests);
    // Rows that expect a request wait for it here. With 0 the macro would pass at once and prove
    // nothing, so those rows rely on the quiet watch that follows.
    if (requests > 0)
        QTRY_COMPARE(int(m_site->requestCount("POST", kNewsletter)), requests);
    Quiet::watch(); // for the answer, and for no second request
    QTEST(int(m_site->requestCount("POST", kNewsletter)), "requests");
    // The switch stays on whether the request was accepted, refused, failed or not sent at all.
    QVERIFY(model->isSubscribed());
    if (m_site->requestCount("POST", kNewsletter) == 1) {
        const RecordedRequest sent = m_site->requests("POST", kNewsletter).constFirst();
        QCOMPARE(bodyOf(sent), (QJsonObject{{"email", email}, {"subscribe", true}}));
        QVERIFY(sent.header("Authorization").startsWith("Bearer "));
    }
}

void TestSettingsViewModel::newsletterLatestChoiceWins()
{
    m_auth->report(kMember);
    QTRY_VERIFY(m_store->isSignedIn());
    auto model = makeModel();
    m_site->queueReply("POST", kNewsletter, FakeReply::json(R"({"ok":true})").held());
    model->setSubscribed(true);
    QTRY_COMPARE(m_site->heldCount(), 1);
    // Three changes fall into the time the first request is open. Only the last of them, off, may
    // follow it; the steps between get no request of their own.
    model->setSubscribed(false);
    model->setSubscribed(true);
    model->setSubscribed(false);
    // The unsent choice has to outlive the model, or destroying it here would lose the second
    // request.
    model.reset(); // the sheet closes; the last choice still goes out
    m_site->releaseHeld();
    QTRY_COMPARE(m_site->requestCount("POST", kNewsletter), 2);
    Quiet::watch();
    QCOMPARE(m_site->requestCount("POST", kNewsletter), 2);
    QCOMPARE(bodyOf(m_site->requests("POST", kNewsletter).at(1)).value("subscribe"), false);
}

void TestSettingsViewModel::blockedUsers()
{
    m_auth->report(kMember);
    QTRY_VERIFY(m_store->isSignedIn());
    auto model = makeModel();
    model->appear();
    QTRY_COMPARE(model->blockedUsers().size(), 5);
    QStringList names;
    for (const BlockedUserRow &row : model->property("blockedUsers").value<QList<BlockedUserRow>>())
        names.append(row.name);
    // A missing display_name falls back to the handle ("cy") and then to "User". An empty
    // display_name counts as present, so "b4" shows a blank name and not "dee". The repeated "b1"
    // keeps its own row, "again".
    QCOMPARE(names, (QStringList{"Bo", "cy", "User", "", "again"}));

    // A reply that does not decode leaves the section hidden.
    m_site->setReply("GET", kBlocked, FakeReply::json(R"({"users":[{"handle":"x"}]})"));
    auto other = makeModel();
    other->appear();
    QTRY_COMPARE(m_site->requestCount("GET", kBlocked), 2);
    Quiet::watch();
    QVERIFY(other->blockedUsers().isEmpty());
}

void TestSettingsViewModel::unblock_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("left");
    // Two of the five entries carry "b1", so 5 - 2 = 3 stay.
    QTest::newRow("accepted: every entry of the member goes") << 200 << QByteArray(R"({"ok":true})") << 3;
    QTest::newRow("refused") << 200 << QByteArray(R"({"ok":false,"error":"no"})") << 5;
    QTest::newRow("failed") << 500 << QByteArray("{}") << 5;
}

void TestSettingsViewModel::unblock()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    m_auth->report(kMember);
    QTRY_VERIFY(m_store->isSignedIn());
    auto model = makeModel();
    model->appear();
    QTRY_COMPARE(model->blockedUsers().size(), 5);
    // Holding the answer opens a window in which the list can be seen unchanged. A list cut before
    // the reply would have to be restored in the refused and failed rows.
    m_site->setReply("POST", kBlock, FakeReply::json(reply, status).held());
    model->unblockUser("b1");
    QTRY_COMPARE(m_site->heldCount(), 1);
    QCOMPARE(model->blockedUsers().size(), 5); // nothing goes before the reply
    m_site->releaseHeld();
    QTRY_COMPARE(m_site->requestCount("POST", kBlock), 1);
    Quiet::watch();
    QTEST(int(model->blockedUsers().size()), "left");
    QCOMPARE(bodyOf(m_site->requests("POST", kBlock).constFirst()), (QJsonObject{{"uid", "b1"}}));
}

void TestSettingsViewModel::deletion_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("signedOut");
    QTest::addColumn<QString>("alert"); // empty: none
    QTest::newRow("accepted") << 200 << QByteArray(R"({"ok":true})") << true << "";
    QTest::newRow("refused with a reason")
        << 200 << QByteArray(R"({"ok":false,"error":"Try later"})") << false << "Try later";
    QTest::newRow("refused without one") << 200 << QByteArray(R"({"ok":false})") << false << "Unknown error";
    QTest::newRow("server error") << 500 << QByteArray("{}") << false << "Server error (500)";
    // The reply "[1]" is valid JSON but no object. The "*" tells deletion() to accept any alert
    // text that is neither empty nor "Unknown error".
    QTest::newRow("not an object") << 200 << QByteArray("[1]") << false << "*";
}

void TestSettingsViewModel::deletion()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, alert);
    m_auth->report(kMember);
    QTRY_VERIFY(m_store->isSignedIn());
    m_site->setReply("POST", kDelete, FakeReply::json(reply, status));
    auto model = makeModel();
    model->deleteAccount();
    QTRY_COMPARE(m_site->requestCount("POST", kDelete), 1);
    QCOMPARE(bodyOf(m_site->requests("POST", kDelete).constFirst()), (QJsonObject{{"confirm", "DELETE"}}));
    QFETCH(bool, signedOut);
    if (signedOut) {
        QTRY_VERIFY(!m_store->isSignedIn());
        QVERIFY(!model->hasDeleteError());
        return;
    }
    QTRY_VERIFY(model->hasDeleteError());
    QVERIFY(m_store->isSignedIn());
    // This counts calls to the sign-in service, so a sign-out that has begun but not yet reached
    // the store is caught too.
    QCOMPARE(m_auth->signOutCalls, 0);
    if (alert != u"*")
        QCOMPARE(model->deleteErrorText(), alert);
    else
        QVERIFY(!model->deleteErrorText().isEmpty() && model->deleteErrorText() != u"Unknown error");
    model->clearDeleteError();
    QVERIFY(!model->hasDeleteError());
}

void TestSettingsViewModel::updateStatusPrecedence()
{
    auto model = makeModel();
    // This is the checker makeModel() handed to the model, so its isChecking() tells when the
    // model's check is over.
    UpdateChecker &updater = checker();
    QCOMPARE(model->updateStatus(), SettingsViewModel::NoStatus);

    m_site->setReply("GET", kFeed, FakeReply::json("{}", 503));
    model->checkForUpdates();
    QTRY_VERIFY(!updater.isChecking());
    QCOMPARE(model->updateStatus(), SettingsViewModel::CheckFailed);

    // The leading "v" is dropped, giving 2.1, which is newer than the installed 1.2, so the update
    // is offered. The earlier failure must not show through.
    m_site->setReply(
        "GET", kFeed,
        FakeReply::json(R"({"version":"v2.1","download_url":"https://127.0.0.1/api/mac-download.php"})"));
    model->checkForUpdates();
    // Checked before the event loop runs: checkForUpdates() has to start the check and clear the
    // old status before it returns.
    QVERIFY(updater.isChecking());
    QCOMPARE(model->updateStatus(), SettingsViewModel::NoStatus); // cleared while it runs
    QTRY_VERIFY(!updater.isChecking());
    QCOMPARE(model->updateStatus(), SettingsViewModel::UpdateOffered);
    QCOMPARE(updater.availableVersion(), "2.1");
    QCOMPARE(m_site->requestCount("GET", kFeed), 2); // forced: the daily limit does not apply

    // A version equal to the installed 1.2 ends in UpToDate and takes the place of the earlier
    // offer, even with "x" as the download address.
    m_site->setReply("GET", kFeed, FakeReply::json(R"({"version":"1.2","download_url":"x"})"));
    model->checkForUpdates();
    QTRY_VERIFY(!updater.isChecking());
    QCOMPARE(model->updateStatus(), SettingsViewModel::UpToDate);
}

void TestSettingsViewModel::aboutValues_data()
{
    QTest::addColumn<QByteArray>("info"); // empty: no bundle at all
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::newRow("both") << QByteArray(R"({"CFBundleShortVersionString":"2.3.0","CFBundleVersion":"417"})")
                          << "2.3.0"
                          << "417";
    QTest::newRow("no build") << QByteArray(R"({"CFBundleShortVersionString":"2.3.0"})") << "2.3.0"
                              << "1";
    // A number or a boolean is not turned into text; the version falls back to "0.1.0" and the
    // build to "1", as if the keys were absent.
    QTest::newRow("not text") << QByteArray(R"({"CFBundleShortVersionString":2,"CFBundleVersion":true})")
                              << "0.1.0"
                              << "1";
    QTest::newRow("no Info.json") << QByteArray() << "0.1.0"
                                  << "1";
}

void TestSettingsViewModel::aboutValues()
{
    QFETCH(QByteArray, info);
    const QString bundle = m_dir->filePath("about/Velmora.app");
    // The folder is made for each row, so the row with empty info tests a bundle without
    // Info.json. m_dir is new for each row, so no file carries over.
    QDir().mkpath(bundle);
    if (!info.isEmpty()) {
        // The file closes at the end of this block, which writes out its buffer before the model
        // reads it.
        QFile file(bundle + "/Info.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(info);
    }
    auto model = makeModel(bundle);
    QTEST(model->version(), "version");
    QTEST(model->build(), "build");
}

QTEST_GUILESS_MAIN(TestSettingsViewModel)
#include "tst_settingsviewmodel.moc"
