#include "EmbeddedSession.h"
#include "FakeDocumentDatabase.h"
#include "FakeSite.h"
#include "FixedSecureRandom.h"
#include "Quiet.h"
#include "SampleSite.h"
#include "ScriptedHostedAuth.h"
#include "TaskRunner.h"
#include "VelmoraApp.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Smallest reply type the typed get<Ok>() calls can decode; only the transport around it matters
// to these tests.
struct Ok
{
    bool ok = false;
    static Ok fromJson(const JsonObject &o) { return {o.orDefault<bool>(u"ok", false)}; }
};

} // namespace

class TestVelmoraApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void signInStartsAndStopsSavedItems();
    void rememberedMemberStartsListening();
    void apiClientSendsTheMembersToken();
    void apiClientKeepsToTheReplyLimitSet();
    void facebookMemberKeepsSavedItems();
    void replyThreadsUseTheAppsClientAndSite();
    void gridLoadsOutliveTheView_data();
    void gridLoadsOutliveTheView();
    void homeChoicesReachTheNavigation();
    void updateLeavingIdleClosesSettings();
    void windowAppearedStartsUpdateCheckAndContentMaps();
    void failedUpdateOfTheLastRunIsShownAtStart();
    void realAppStartsAgainstTheSite();

private:
    // A null auth selects the fixture's scripted one. An empty session factory is passed on as it
    // is.
    std::unique_ptr<VelmoraApp> makeApp(HostedAuth *auth = nullptr, WebAuthSessionFactory sessions = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<AppSettings> m_settings;
    // A plain member, not rebuilt by init(): time advanced in one test or data row stays advanced
    // for the next, so tests may rely on differences only, not on absolute times.
    ManualClock m_clock;
    // The app gets plain pointers to this and to the documents below, so both must outlive every
    // app made in a test.
    std::unique_ptr<ScriptedHostedAuth> m_auth;
    std::unique_ptr<FakeDocumentDatabase> m_documents;
};

void TestVelmoraApp::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The variable belongs to the whole process and cleanup() does not restore it. Each init()
    // points it at the new temporary folder.
    qputenv("XDG_CONFIG_HOME", m_dir->filePath("config").toUtf8());
    m_site = std::make_unique<FakeSite>();
    SampleSite::install(*m_site, QStringLiteral(VELMORA_SAMPLE_DIR));
    // Must come before the settings below, which copy the site's base URL into "siteBaseURL".
    QVERIFY(m_site->start());
    m_settings = std::make_unique<AppSettings>(
        QVariantMap{{"siteBaseURL", m_site->baseUrl().toString()}, {"apiKey", "k"}});
    m_auth = std::make_unique<ScriptedHostedAuth>();
    m_documents = std::make_unique<FakeDocumentDatabase>();
}

void TestVelmoraApp::cleanup()
{
    // The app and the models are locals of the test function, so they are already gone when these
    // fakes go. m_settings is left standing until the next init() replaces it.
    m_site.reset();
    m_documents.reset();
    m_auth.reset();
    m_dir.reset();
}

// Reads m_settings at the time of the call, so a test that needs other settings must replace them
// first. Data, cache, update downloads and the app folder all lie under m_dir and vanish with it.
std::unique_ptr<VelmoraApp> TestVelmoraApp::makeApp(HostedAuth *auth, WebAuthSessionFactory sessions)
{
    VelmoraApp::Options options;
    options.settings = m_settings.get();
    options.clock = &m_clock;
    options.dataDir = m_dir->filePath("data");
    options.cacheDir = m_dir->filePath("cache");
    options.appBundlePath = m_dir->filePath("Velmora.app");
    // A test that brings its own service must keep it alive longer than the returned app.
    options.hostedAuth = auth ? auth : m_auth.get();
    options.sessionFactory = std::move(sessions);
    options.documents = m_documents.get();
    options.updateServices.tempDir = m_dir->filePath("tmp");
    return std::make_unique<VelmoraApp>(options);
}

void TestVelmoraApp::signInStartsAndStopsSavedItems()
{
    auto app = makeApp();
    m_auth->report(std::nullopt); // the service's first report: nobody
    QTRY_VERIFY(!app->authStore()->isLoading());
    QCOMPARE(m_documents->listenerCount(), 0);

    m_auth->report(HostedAuthUser{"member-1", "Fan", "fan@example.com", {}});
    QTRY_VERIFY(app->authStore()->isSignedIn());
    // Compared without waiting: the listeners must be in place by the time the store says the
    // member is signed in. The same holds for their removal below.
    QCOMPARE(m_documents->listenerCount(), 3); // favourites, watchlist, photo likes
    QVERIFY(m_documents->listenedQueries().first().collection.contains("member-1"));

    m_auth->report(std::nullopt);
    QTRY_VERIFY(!app->authStore()->isSignedIn());
    QCOMPARE(m_documents->listenerCount(), 0);
}

// Here the service's first report already names a member. Until it comes the store stays in its
// loading state and nothing is listened to; afterwards the three listeners start without a
// signed-out step in between.
void TestVelmoraApp::rememberedMemberStartsListening()
{
    auto app = makeApp();
    QVERIFY(app->authStore()->isLoading());
    QCOMPARE(m_documents->listenerCount(), 0);
    m_auth->report(HostedAuthUser{"member-2", "Fan", {}, {}});
    QTRY_VERIFY(app->authStore()->isSignedIn());
    QCOMPARE(m_documents->listenerCount(), 3);
}

void TestVelmoraApp::apiClientSendsTheMembersToken()
{
    m_site->setReply("GET", "/api/me.php", FakeReply::json(R"({"ok":true})"));
    auto app = makeApp();
    m_auth->report(std::nullopt);
    QTRY_VERIFY(!app->authStore()->isLoading());
    // The last argument asks for the member's token. With nobody signed in, the task ends with an
    // error of its own.
    auto signedOut = startTask(app->apiClient()->get<Ok>("me.php", {}, true));
    QTRY_VERIFY(signedOut->done);
    QCOMPARE(signedOut->errorText(), QStringLiteral("Not signed in"));
    // The task is done at this point, so a count of 0 shows that the call was refused before
    // anything was sent.
    QCOMPARE(m_site->requestCount("GET", "/api/me.php"), 0);

    m_auth->report(HostedAuthUser{"member-3", "Fan", {}, {}});
    QTRY_VERIFY(app->authStore()->isSignedIn());
    auto signedIn = startTask(app->apiClient()->get<Ok>("me.php", {}, true));
    QTRY_VERIFY(signedIn->done);
    QVERIFY2(signedIn->value, qPrintable(signedIn->errorText()));
    const auto r = m_site->requests("GET", "/api/me.php").constFirst();
    // The expected token contains the reported uid, which ties the header to this member and not
    // just to any sign-in.
    QCOMPARE(r.header("Authorization"), QByteArray("Bearer id-token-of-member-3"));
    QCOMPARE(r.header("X-Api-Key"), QByteArray("k"));
}

void TestVelmoraApp::apiClientKeepsToTheReplyLimitSet()
{
    // Replaced before makeApp(), which passes on the pointer held at that moment.
    m_settings = std::make_unique<AppSettings>(QVariantMap{
        {"siteBaseURL", m_site->baseUrl().toString()}, {"apiKey", "k"}, {"apiMaxReplyBytes", "1024"}});
    // The body is 11 bytes of JSON and 1024 spaces, 1035 in all and so over the limit of 1024.
    // Trailing spaces keep the JSON valid, so size is the only reason for the call to fail.
    m_site->setReply("GET", "/api/big.php", FakeReply::json(R"({"ok":true})" + QByteArray(1024, ' ')));
    auto app = makeApp();
    auto outcome = startTask(app->apiClient()->get<Ok>("big.php"));
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), QStringLiteral("The site's reply is too large."));
}

void TestVelmoraApp::facebookMemberKeepsSavedItems()
{
    // The real service signs the member in through the fake providers, Facebook with a new
    // access token each time.
    QNetworkAccessManager network;
    // Declared before the app, which keeps a pointer to session.auth: locals are destroyed in
    // reverse order, so the app goes first.
    EmbeddedSession session(*m_site, network, m_clock);
    QVariantMap values = session.providers->settings();
    values.insert("apiKey", "k");
    m_settings = std::make_unique<AppSettings>(values);
    auto app = makeApp(&session.auth, session.browser.factory());
    AuthStore &store = *app->authStore();
    QTRY_VERIFY(!store.isLoading());

    // The negated result is the good case: the store has to show a member right after it.
    QVERIFY(!session.signIn(store, "facebook"));
    QTRY_VERIFY(store.isSignedIn());
    const QString uid = store.user()->uid;
    QCOMPARE(m_documents->listenerCount(), 3);
    // Blocks until the write is finished, so the document can be checked on the next line without
    // polling.
    QCoro::waitFor(app->firestoreManager()->toggleFavorite(uid, "v1", "Episode One", std::nullopt));
    QVERIFY(m_documents->contains({"users", uid, "favorites", "v1"}));

    store.signOut();
    QTRY_VERIFY(!store.isSignedIn());
    QCOMPARE(m_documents->listenerCount(), 0);

    QVERIFY(!session.signIn(store, "facebook"));
    QTRY_VERIFY(store.isSignedIn());
    QCOMPARE(store.user()->uid, uid);
    const auto tokens = m_site->requests("GET", "/oauth/facebook/v18.0/me");
    // One profile request for each sign-in. As their access tokens differ while the uid stayed
    // equal, the uid cannot depend on the token.
    QCOMPARE(tokens.size(), 2);
    QVERIFY(tokens.first().query.value("access_token") != tokens.last().query.value("access_token"));
    // The saved items are listened to under the same id again.
    QCOMPARE(m_documents->listenerCount(), 3);
    QCOMPARE(m_documents->listenedQueries().first().collection, QStringList({"users", uid, "favorites"}));
    // The favourite was stored before the sign-out. It has to come back through the new listener,
    // hence the wait.
    QTRY_VERIFY(app->firestoreManager()->isFavorite("v1"));
}

// No member is ever reported here: whether a thread counts as signed in follows from the uid
// passed to the factory, empty for the first model and "m" for the second.
void TestVelmoraApp::replyThreadsUseTheAppsClientAndSite()
{
    m_site->setReply("GET", "/api/episode-comment-replies.php",
                     FakeReply::json(R"({"replies":[{"kind":"site","body":"b","id":1,"uid":"m",)"
                                     R"("photo_url":"/avatars/m.png"}]})"));
    auto app = makeApp();
    auto owner = std::make_unique<QObject>();
    QPointer<ExternalCommentReplyThreadModel> signedOut =
        app->makeReplyThreadModel(owner.get(), "youtube", "c1", 2, QString());
    ExternalCommentReplyThreadModel *signedIn =
        app->makeReplyThreadModel(owner.get(), "youtube", "c1", 0, "m");
    QVERIFY(!signedOut->isSignedIn());
    QVERIFY(signedIn->isSignedIn());

    // Expanding is what fetches the replies, and it works without a member. The model signedIn is
    // never expanded, so the request count stays at 1.
    signedOut->toggleExpanded();
    QTRY_COMPARE(signedOut->rows()->rowCount(), 1);
    QCOMPARE(m_site->requestCount("GET", "/api/episode-comment-replies.php"), 1);
    // The reply holds the relative path "/avatars/m.png"; the model must give it out as a full
    // address on the site.
    QCOMPARE(signedOut->rows()->index(0).data(ExternalCommentReplyListModel::AvatarUrlRole).toUrl(),
             QUrl(m_site->baseUrl().toString() + "/avatars/m.png"));

    // The owner is the parent of both models and deletes them at once, so the guarded pointer is
    // null without a wait. The plain pointer signedIn dangles from here on.
    owner.reset();
    QVERIFY(!signedOut);
}

void TestVelmoraApp::gridLoadsOutliveTheView_data()
{
    // "start" picks the call that begins the load. "handsOn" tells whether its result must still
    // reach the shared content after the view has gone.
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("handsOn");
    QTest::newRow("appearance load ends with the view") << "appear" << false;
    QTest::newRow("sort change") << "sort" << true;
    QTest::newRow("search wait") << "search" << true;
    QTest::newRow("retry") << "retry" << true;
}

void TestVelmoraApp::gridLoadsOutliveTheView()
{
    QFETCH(QString, start);
    QFETCH(bool, handsOn);
    QFile sample(QStringLiteral(VELMORA_SAMPLE_DIR "/api/videos.php.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QJsonObject page = QJsonDocument::fromJson(sample.readAll()).object();
    // Cuts the sample page to a single video with paging numbers to match. The count of 1 checked
    // at the end then comes from this reply.
    page["videos"] = QJsonArray{page["videos"].toArray().first()};
    page["page"] = 1;
    page["pages"] = 1;
    page["total"] = 1;
    // Held back by the site until releaseHeld(), so the load is certain to be open when the view
    // goes.
    m_site->queueReply("GET", "/api/videos.php",
                       FakeReply::json(QJsonDocument(page).toJson(QJsonDocument::Compact)).held());

    auto app = makeApp();
    auto view = std::make_unique<QObject>();
    QPointer<EpisodesViewModel> model = app->makeEpisodesViewModel(view.get());
    if (start == u"appear")
        model->appear();
    else if (start == u"sort")
        model->setSortOption(EpisodeSort::views);
    else if (start == u"search")
        model->setSearchText(QStringLiteral("riff"));
    else
        model->retry();

    // The view goes while its load (or the search wait) is still open.
    view.reset();
    // The search wait runs on the manual clock, which moves only when told to. The other rows have
    // sent their request without it.
    m_clock.advance(400);
    // Holds for the "appear" row too: its request has reached the site, and what differs is only
    // what becomes of the answer.
    QTRY_COMPARE(m_site->heldCount(), 1);
    m_site->releaseHeld();
    if (handsOn) {
        // The result arrives first and the model goes after it, so a model without a view lives on
        // just until its load has ended.
        QTRY_COMPARE(app->content()->currentEpisodeCount(), 1);
        QTRY_VERIFY(!model);
    } else {
        QTRY_VERIFY(!model);
        // Something that must not happen cannot be polled for: QTRY_COMPARE with 0 would pass on
        // its first look. So the test watches for a while and compares afterwards.
        Quiet::watch();
        QCOMPARE(app->content()->currentEpisodeCount(), 0);
    }
}

void TestVelmoraApp::homeChoicesReachTheNavigation()
{
    auto app = makeApp();
    auto view = std::make_unique<QObject>();
    QPointer<HomeViewModel> model = app->makeHomeViewModel(view.get());
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(model->showsHero() && model->showsTopics());

    // Each choice on the home model is checked on app->content(), the state the navigation shares,
    // and without waiting, as the calls must take effect at once.
    model->selectHero();
    QCOMPARE(app->content()->selectedVideoId(), model->latestEpisodes().first().id);
    model->viewAll(SidebarTab::photos);
    QCOMPARE(app->content()->tab(), SidebarTab::photos);
    model->selectTopic(0);
    QCOMPARE(app->content()->selectedTopicId(), model->recentTopics().first().id);

    view.reset();
    QTRY_VERIFY(!model);
}

void TestVelmoraApp::updateLeavingIdleClosesSettings()
{
    // An installed app folder that may be replaced, and a download that fails.
    QDir().mkpath(m_dir->filePath("Velmora.app/bin"));
    // makeApp() names this same folder as the app's bundle path, so the file and the executable
    // below are what the updater finds there.
    QFile info(m_dir->filePath("Velmora.app/Info.json"));
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write(R"({"CFBundleIdentifier":"org.velmora.desktop","CFBundleShortVersionString":"1.0.0"})");
    info.close();
    QFile program(m_dir->filePath("Velmora.app/bin/velmora"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    program.close();
    // The 404 makes the download fail, which sends the phase back to idle.
    m_site->setReply("GET", "/downloads/velmora.zip", FakeReply::json("missing", 404));

    auto app = makeApp();
    app->setShowSettings(true);
    QList<int> phases;
    connect(app->updateChecker(), &UpdateChecker::updatePhaseChanged, this,
            [&] { phases << int(app->updateChecker()->updatePhase()); });
    // The app and the address are parameters, not captures: a coroutine copies its parameters into
    // its frame, while captures stay in the lambda object, which dies at the end of this statement
    // while the task may still be suspended.
    auto install = startTask([](VelmoraApp *a, QUrl url) -> QCoro::Task<bool> {
        co_await a->updateChecker()->installUpdate(url);
        co_return true;
    }(app.get(), m_site->baseUrl().resolved(QUrl("/downloads/velmora.zip"))));
    QTRY_VERIFY(!phases.isEmpty());
    QCOMPARE(phases.first(), int(UpdateChecker::UpdatePhase::downloading));
    QVERIFY(!app->showSettings()); // closed when the phase left idle
    QTRY_VERIFY(install->done);
    QCOMPARE(phases.last(), int(UpdateChecker::UpdatePhase::idle));
    QVERIFY(!app->showSettings()); // a failure does not reopen it
    QVERIFY(app->updateChecker()->installError());
    app->setShowSettings(true); // the menu still opens it
    QVERIFY(app->showSettings());
}

void TestVelmoraApp::failedUpdateOfTheLastRunIsShownAtStart()
{
    // The installer script of the last run could not replace the app and said why.
    const QString status = m_dir->filePath("data/update-status");
    // The app has not been built yet, so its data folder has to be made by hand.
    QVERIFY(QDir().mkpath(m_dir->filePath("data")));
    QFile f(status);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("The update could not be installed. Your current app was kept.\n");
    f.close();
    m_site->setReply("GET", "/api/mac-updates.php",
                     FakeReply::json(R"({"version":"0","download_url":"https://x.test/"})"));
    QSettings("Velmora", "Velmora").remove("lastUpdateCheck"); // the start-up check runs

    auto app = makeApp();
    QVERIFY(!app->updateChecker()->installError()); // read when the window shows
    app->windowAppeared();
    // Waiting for the request comes first, because isChecking() is also false before the check has
    // begun.
    QTRY_COMPARE(m_site->requestCount("GET", "/api/mac-updates.php"), 1);
    QTRY_VERIFY(!app->updateChecker()->isChecking()); // the check does not clear it
    // The file ends in a line break and the expected text does not, so the message is trimmed on
    // reading.
    QCOMPARE(app->updateChecker()->installError(),
             QStringLiteral("The update could not be installed. Your current app was kept."));
    // The file is removed once read, so the next start does not show the same failure again.
    QVERIFY(!QFile::exists(status));
}

void TestVelmoraApp::windowAppearedStartsUpdateCheckAndContentMaps()
{
    auto app = makeApp();
    app->windowAppeared();
    QTRY_COMPARE(m_site->requestCount("GET", "/api/mac-updates.php"), 1);
    QTRY_COMPARE(m_site->requestCount("GET", "/api/bands-map.php"), 1);
    QTRY_COMPARE(m_site->requestCount("GET", "/api/guests-map.php"), 1);
    // Both carry the same site API key.
    QCOMPARE(m_site->requests("GET", "/api/mac-updates.php").constFirst().header("X-Api-Key"),
             QByteArray("k"));
    QCOMPARE(m_site->requests("GET", "/api/bands-map.php").constFirst().header("X-Api-Key"), QByteArray("k"));

    // "Check for Updates..." opens the sheet and ignores the daily limit.
    QTRY_VERIFY(!app->updateChecker()->isChecking());
    app->checkForUpdatesNow();
    QVERIFY(app->showSettings());
    QTRY_COMPARE(m_site->requestCount("GET", "/api/mac-updates.php"), 2);
}

void TestVelmoraApp::realAppStartsAgainstTheSite()
{
    const QString config = m_dir->filePath("config");
    QDir().mkpath(config + "/Velmora");
    {
        // The inner block matters: QSettings writes its changes out at the latest when destroyed,
        // so the file is complete before the program starts.
        QSettings ini(config + "/Velmora/settings.ini", QSettings::IniFormat);
        ini.setValue("siteBaseURL", m_site->baseUrl().toString());
        ini.setValue("apiKey", "app-key");
    }
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child cannot be given the fakes, so these folders and the settings file are its only
    // link to the test.
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_DATA_HOME", m_dir->filePath("data"));
    env.insert("XDG_CACHE_HOME", m_dir->filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", m_dir->path());
    if (env.value("DISPLAY").isEmpty())
        env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    // Passes the child's error output through to the test's own, where a failed start can be read.
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(VELMORA_APP_PATH), {});
    QVERIFY(app.waitForStarted());
    // The first frame starts the update check and the content maps.
    QTRY_VERIFY_WITH_TIMEOUT(m_site->requestCount("GET", "/api/mac-updates.php") == 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_site->requestCount("GET", "/api/bands-map.php") == 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_site->requestCount("GET", "/api/guests-map.php") == 1, 10000);
    // init() uses "k" as the key, so "app-key" proves that the value was read from the settings
    // file.
    QCOMPARE(m_site->requests("GET", "/api/bands-map.php").constFirst().header("X-Api-Key"),
             QByteArray("app-key"));
    QCOMPARE(app.state(), QProcess::Running);
    // On Unix this sends SIGTERM. The program has ten seconds to end by itself.
    app.terminate();
    QVERIFY(app.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestVelmoraApp)
#include "tst_velmoraapp.moc"
