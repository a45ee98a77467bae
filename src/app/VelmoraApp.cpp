/*
 * Builds the long-lived objects of the app, wires them together and hands out the page models that
 * QML asks for. The constructor creates the objects in dependency order, and the destructor takes
 * them down in reverse. Choices made on a page travel as signals from its model to the shared
 * ContentViewModel, which holds the navigation state. A page model either is a child of its owner
 * and is deleted with it, or is a child of the app and is told to retire when its owner is
 * destroyed. Start-up work waits for windowAppeared, which restores the session, starts the update
 * check and then starts the content maps.
 */
#include "VelmoraApp.h"

#include "APIClient.h"
#include "AppBundle.h"
#include "AppSettings.h"
#include "AuthStore.h"
#include "BrowserWebAuthSession.h"
#include "ContentMapStore.h"
#include "ContentViewModel.h"
#include "EpisodesViewModel.h"
#include "FirestoreManager.h"
#include "HostedServices.h"
#include "SecureRandom.h"
#include "SidebarModel.h"
#include "SignInModel.h"
#include "UpdateChecker.h"
#include "WatchHistoryStore.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QStandardPaths>

namespace {
// 209,715,200 bytes. It applies only to the cache of a network manager created here, not to one
// passed in through the options.
constexpr qint64 kDiskCacheBytes = 200LL * 1024 * 1024;

// Started and never awaited: it keeps its own errors (the updater never throws).
QCoro::Task<void> runCheck(QPointer<UpdateChecker> updater, bool force)
{
    // A QCoro task runs at once up to its first suspension, so the check has begun by the time
    // runCheck returns; windowAppeared relies on that. The QPointer turns a deleted updater into a
    // no-op here.
    if (updater)
        co_await updater->checkForUpdates(force);
}
} // namespace

// Needs options.settings to be set, since it is dereferenced without a check. The clock falls back
// to the system clock, so the objects below all share one non-null source of time.
VelmoraApp::VelmoraApp(const Options &options, QObject *parent)
    : QObject(parent), m_settings(options.settings),
      m_clock(options.clock ? options.clock : SystemClock::instance())
{
    // Holds the data of the hosted services and, unless the options name another path, the
    // updater's status file.
    const QString dataDir = options.dataDir.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                : options.dataDir;
    // Used only for the HTTP cache, so it has no effect when the options bring their own network
    // manager.
    const QString cacheDir = options.cacheDir.isEmpty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                 : options.cacheDir;

    // A child of the app that the destructor does not delete by hand; QObject removes it with the
    // remaining children.
    m_liveNow = new LiveNow(m_clock, this);
    // The selected tab (Home) lives in the window's navigation state.
    m_content = new ContentViewModel(m_settings->siteBaseURL().host(), this);

    m_watchHistory =
        new WatchHistoryStore(QString::fromLatin1(WatchHistoryStore::kDefaultKey), m_clock, this);

    // One network manager for the whole app, with the HTTP cache on disk.
    m_network = options.network ? options.network : new QNetworkAccessManager(this);
    // A manager passed in is used as it comes: its cache and its parent stay as the caller set
    // them.
    if (!options.network) {
        auto *cache = new QNetworkDiskCache(m_network);
        cache->setCacheDirectory(cacheDir + QStringLiteral("/http"));
        cache->setMaximumCacheSize(kDiskCacheBytes);
        // The manager takes ownership of the cache, so the two go away together.
        m_network->setCache(cache);
    }

    // The hosted services are configured before anything that uses them: the saved-items
    // store listens to their database, the session store registers with their auth service.
    HostedAuth *hostedAuth = options.hostedAuth;
    // These three locals are either the caller's objects or those of HostedServices; the stores
    // below take them without knowing which.
    DocumentDatabase *documents = options.documents;
    SecureRandom *random = options.random ? options.random : SecureRandom::system();
    // One missing service is enough to replace both, so a caller that passes only one sees it
    // ignored. The random source is replaced on this path too, even when the options supplied one.
    if (!hostedAuth || !documents) {
        const QString configPath = options.hostedConfigurationPath.isEmpty()
                                       ? QStringLiteral(":/velmora/hosted-services.json")
                                       : options.hostedConfigurationPath;
        // m_hosted stays null when the caller brought both services. windowAppeared tests for
        // that, and deleting a null pointer in the destructor does nothing.
        m_hosted = new HostedServices(HostedServices::readConfiguration(configPath), dataDir, m_clock,
                                      m_network, m_settings->facebookProfileURL(), this);
        hostedAuth = m_hosted->auth();
        documents = m_hosted->database();
        random = m_hosted->random();
    }

    m_firestoreManager = new FirestoreManager(documents, m_clock, this);

    // Works on a copy of the caller's services. The fields assigned below overwrite what the
    // caller set, except the status path, which is filled only when empty; the other fields pass
    // through unchanged.
    UpdateServices services = options.updateServices;
    services.session = m_network;
    services.clock = m_clock;
    services.siteHost = m_settings->siteBaseURL().host().toLower();
    const QString bundlePath =
        options.appBundlePath.isEmpty() ? AppBundle::mainBundlePath() : options.appBundlePath;
    services.mainBundlePath = bundlePath;
    // Kept so that the settings sheet's model gets the same bundle path as the updater.
    m_appBundlePath = bundlePath;
    // With a dataDir of "/data" the file becomes "/data/update-status".
    if (services.installStatusPath.isEmpty())
        services.installStatusPath = dataDir + QStringLiteral("/update-status");
    services.limits.maxDownloadBytes = m_settings->updateMaxDownloadBytes();
    // The three values that the bundle validator below is built from; they come from the settings,
    // not from the options.
    const UpdateIdentity identity{m_settings->updateBundleIdentifier(), m_settings->updateTeamIdentifier(),
                                  m_settings->updatePublicKey()};
    m_updateChecker =
        new UpdateChecker(m_settings->apiKey(), m_settings->updateFeedURL(), bundlePath,
                          UpdateChecker::defaultAppBundleValidator(identity), {}, {}, services, this);

    m_contentMapStore = new ContentMapStore(m_clock, this);

    m_authStore =
        new AuthStore(AuthStore::Dependencies{hostedAuth, m_settings->signInSettings(), m_network, random,
                                              options.sessionFactory ? options.sessionFactory
                                                                     : BrowserWebAuthSession::factory()},
                      this);
    // Comes after the session store because it takes its token provider from there. For the same
    // reason the destructor deletes the client first.
    m_apiClient = new APIClient(m_settings->apiBaseURL(), m_settings->apiKey(), m_network,
                                m_authStore->tokenProvider(), m_clock, this);
    m_apiClient->setMaxReplyBytes(m_settings->apiMaxReplyBytes());
    m_sidebar = new SidebarModel(
        {m_authStore, m_apiClient, m_watchHistory, m_clock, m_settings->siteBaseURL()}, this);
    // Captures the ContentViewModel pointer by value. That holds because the destructor deletes
    // the sidebar before the content model.
    m_sidebar->setOnSelectVideo([content = m_content](const Video &video) { content->selectVideo(video); });
    // The sidebar passes the owner and this factory supplies the dependencies, so the sidebar
    // needs no knowledge of how a profile model is built.
    m_sidebar->setProfileModelFactory([this](QObject *owner) { return makeProfileViewModel(owner); });
    m_signIn = new SignInModel(m_authStore, this);

    // Reactions: sign-in starts or stops the saved-items listeners (never for the state at
    // start); an update that leaves idle closes the settings sheet.
    m_wasSignedIn = m_authStore->isSignedIn();
    // Connected after the current state was recorded, so the first signal is compared with the
    // state at start.
    connect(m_authStore, &AuthStore::userChanged, this, &VelmoraApp::onSignedInChanged);
    // Each phase other than idle closes the sheet, not just the first; setShowSettings drops the
    // repeated calls.
    connect(m_updateChecker, &UpdateChecker::updatePhaseChanged, this, [this] {
        if (m_updateChecker->updatePhase() != UpdateChecker::UpdatePhase::idle)
            setShowSettings(false);
    });
}

VelmoraApp::~VelmoraApp()
{
    // Reverse order of creation: the session store still talks to the hosted services and
    // the stores to the database while they go away.
    delete m_signIn;
    // Deleting a child by hand also takes it out of its parent's child list, so QObject does not
    // delete it a second time.
    delete m_sidebar;
    delete m_apiClient;
    delete m_authStore;
    delete m_contentMapStore;
    delete m_updateChecker;
    delete m_firestoreManager;
    delete m_hosted;
    delete m_watchHistory;
    // Last of the list, because the sidebar's callback points to it. A network manager created
    // here is absent from the list: it is a child of the app and so outlives the stores that were
    // given it.
    delete m_content;
}

// Acts only when the signed-in state flips. From false to true it starts the listeners, from true
// to false it stops them, and a userChanged that leaves the state at true returns early.
void VelmoraApp::onSignedInChanged()
{
    const bool signedIn = m_authStore->isSignedIn();
    if (signedIn == m_wasSignedIn)
        return;
    // Stored before the manager is called, so a userChanged raised during that call is compared
    // with the new state.
    m_wasSignedIn = signedIn;
    // The user is tested as well because its uid is dereferenced on the next line; without a user
    // the listeners are stopped.
    if (signedIn && m_authStore->user())
        m_firestoreManager->startListening(m_authStore->user()->uid);
    else
        m_firestoreManager->stopListening();
}

void VelmoraApp::setShowSettings(bool show)
{
    // Without this test, setting the same value again would notify QML bindings for no change.
    if (show == m_showSettings)
        return;
    // Set before the signal, so that handlers reading showSettings see the new value.
    m_showSettings = show;
    Q_EMIT showSettingsChanged();
}

void VelmoraApp::windowAppeared()
{
    // The keychain may be slow to answer (or start a session bus): not before the first frame.
    if (m_hosted)
        m_hosted->restoreSession();
    runCheck(m_updateChecker, false);
    // Read once the check has started, since starting a check clears installError.
    m_updateChecker->readInstallStatus();
    // The store receives the API client here and not in its constructor, which lets it be created
    // before the client exists.
    m_contentMapStore->start(m_apiClient);
}

void VelmoraApp::checkForUpdatesNow()
{
    // Opened before the check, because a phase change closes the sheet. In the other order, a
    // check that changed phase at once would have its close undone by this call.
    setShowSettings(true);
    runCheck(m_updateChecker, true);
}

EpisodesViewModel *VelmoraApp::makeEpisodesViewModel(QObject *owner)
{
    // The grid's loads outlive its view: the model goes when the view has gone and they ended.
    auto *model = new EpisodesViewModel(m_apiClient, m_clock, m_settings->siteBaseURL(), m_watchHistory,
                                        m_contentMapStore, this);
    // Keeps the QML engine from garbage-collecting an object returned to script. The model's
    // lifetime is then decided by its QObject parent and retire alone. The other factories do the
    // same.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    // With a null owner nothing calls retire from here, and the model stays a child of the app.
    if (owner)
        connect(owner, &QObject::destroyed, model, &EpisodesViewModel::retire);
    connect(model, &EpisodesViewModel::videoSelected, m_content, &ContentViewModel::selectVideo);
    // Episodes loaded by the grid reach the navigation state this way; makePlayerViewModel later
    // reads its list from there.
    connect(model, &EpisodesViewModel::episodesProvided, m_content, &ContentViewModel::provideEpisodes);
    return model;
}

HomeViewModel *VelmoraApp::makeHomeViewModel(QObject *owner)
{
    auto *model = new HomeViewModel(
        {m_apiClient, m_authStore, m_watchHistory, m_contentMapStore, m_settings->siteBaseURL()}, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    // The parent is the app, so the owner's destruction only triggers retire and does not delete
    // the model directly.
    if (owner)
        connect(owner, &QObject::destroyed, model, &HomeViewModel::retire);
    connect(model, &HomeViewModel::videoSelected, m_content, &ContentViewModel::selectVideo);
    connect(model, &HomeViewModel::topicSelected, m_content, &ContentViewModel::selectTopic);
    connect(model, &HomeViewModel::tabSwitchRequested, m_content, &ContentViewModel::setSelectedTab);
    return model;
}

PlayerViewModel *VelmoraApp::makePlayerViewModel(QObject *owner)
{
    const std::optional<Video> &video = m_content->selectedVideo();
    // A null result is a normal outcome that the caller has to handle: a page can ask for its
    // model when no episode is selected.
    if (!video)
        return nullptr;
    // Starts with the episode and the list as they are now. A later selection does not reach this
    // model through a connection made here; later lists do, through the last connection below.
    auto *model = new PlayerViewModel({m_apiClient, m_clock, m_authStore, m_watchHistory, m_firestoreManager,
                                       m_settings->siteBaseURL(), m_settings->videoEmbedBaseURL(), m_liveNow},
                                      *video, m_content->currentEpisodes(), owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    connect(model, &PlayerViewModel::backRequested, m_content, &ContentViewModel::closeVideo);
    connect(model, &PlayerViewModel::videoSelected, m_content, &ContentViewModel::selectVideo);
    // Topics and bands opened from the player use their own slots, not the selectTopic and
    // selectBand that other pages use.
    connect(model, &PlayerViewModel::topicSelected, m_content, &ContentViewModel::openTopicFromPlayer);
    connect(model, &PlayerViewModel::bandSelected, m_content, &ContentViewModel::openBandFromPlayer);
    // The model is the context object, so the connection ends with it and the captured pointer is
    // not used after its deletion.
    connect(m_content, &ContentViewModel::currentEpisodesChanged, model,
            [model, content = m_content] { model->setEpisodes(content->currentEpisodes()); });
    return model;
}

TopicDetailViewModel *VelmoraApp::makeTopicDetailViewModel(QObject *owner, double topicId, bool inListPane)
{
    // In the list pane this gives {false, false, true}, in the detail area {true, true, true}.
    const TopicDetailViewModel::Host host{!inListPane, !inListPane, true};
    // The id arrives as a double, the number type of QML. Whole numbers up to 2^53 are exact in
    // it, so 42.0 becomes 42; a fraction would be cut off.
    auto *model = new TopicDetailViewModel({m_apiClient, m_authStore, m_settings->siteBaseURL(), m_clock},
                                           qint64(topicId), host, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    // In the pane no signal is connected here, so the pane itself must connect the topic action.
    if (!inListPane) {
        connect(model, &TopicDetailViewModel::backRequested, m_content, &ContentViewModel::closeTopic);
        connect(model, &TopicDetailViewModel::videoSelected, m_content, &ContentViewModel::selectVideo);
        connect(model, &TopicDetailViewModel::topicSelected, m_content, &ContentViewModel::selectTopic);
    }
    return model;
}

VazaVarViewModel *VelmoraApp::makeVazaVarViewModel(QObject *owner)
{
    auto *model = new VazaVarViewModel(m_apiClient, m_clock, m_settings->siteBaseURL(), m_authStore, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (owner)
        connect(owner, &QObject::destroyed, model, &VazaVarViewModel::retire);
    return model;
}

MessagesViewModel *VelmoraApp::makeMessagesViewModel(QObject *owner)
{
    // Gets the navigation state as a dependency, where other pages report to it through signals
    // connected here.
    auto *model = new MessagesViewModel(
        {m_apiClient, m_clock, m_authStore, m_content, m_settings->siteBaseURL()}, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (owner)
        connect(owner, &QObject::destroyed, model, &MessagesViewModel::retire);
    return model;
}

NotificationsViewModel *VelmoraApp::makeNotificationsViewModel(QObject *owner)
{
    auto *model =
        new NotificationsViewModel(m_apiClient, m_clock, m_settings->siteBaseURL(), m_authStore, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (owner)
        connect(owner, &QObject::destroyed, model, &NotificationsViewModel::retire);
    connect(model, &NotificationsViewModel::topicSelected, m_content, &ContentViewModel::selectTopic);
    return model;
}

NotificationSettingsModel *VelmoraApp::makeNotificationSettingsModel(QObject *owner)
{
    // The owner is the only parent, so it should not be null: with C++ ownership set, neither the
    // engine nor the app would delete the model.
    auto *model = new NotificationSettingsModel(m_apiClient, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

SearchViewModel *VelmoraApp::makeSearchViewModel(QObject *owner)
{
    // Falls back to the app as parent when there is no owner. With an owner the model is deleted
    // with it, so no retire step is needed.
    auto *model = new SearchViewModel(m_apiClient, m_clock, m_settings->siteBaseURL(), m_watchHistory,
                                      m_contentMapStore, owner ? owner : this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    connect(model, &SearchViewModel::videoSelected, m_content, &ContentViewModel::selectVideo);
    connect(model, &SearchViewModel::topicSelected, m_content, &ContentViewModel::selectTopic);
    connect(model, &SearchViewModel::bandSelected, m_content, &ContentViewModel::selectBand);
    return model;
}

BandListViewModel *VelmoraApp::makeBandListViewModel(QObject *owner)
{
    auto *model = new BandListViewModel(m_apiClient, m_clock, m_settings->siteBaseURL(), this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (owner)
        connect(owner, &QObject::destroyed, model, &BandListViewModel::retire);
    connect(model, &BandListViewModel::bandSelected, m_content, &ContentViewModel::selectBand);
    return model;
}

BandDetailViewModel *VelmoraApp::makeBandDetailViewModel(QObject *owner)
{
    // A child of the app, so a load that is still running does not lose its model the moment the
    // page closes.
    auto *model = new BandDetailViewModel(m_apiClient, m_authStore, m_settings->siteBaseURL(), this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (owner)
        connect(owner, &QObject::destroyed, model, &BandDetailViewModel::retire);
    connect(model, &BandDetailViewModel::backRequested, m_content, &ContentViewModel::closeBand);
    connect(model, &BandDetailViewModel::videoSelected, m_content, &ContentViewModel::selectVideo);
    connect(model, &BandDetailViewModel::bandSelected, m_content, &ContentViewModel::selectBand);
    return model;
}

FollowButtonModel *VelmoraApp::makeFollowButtonModel(QObject *owner)
{
    auto *model = new FollowButtonModel(m_apiClient, m_authStore, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

UserProfileViewModel *VelmoraApp::makeUserProfileViewModel(QObject *owner)
{
    // Taken by value, so the uid stays the same here even if the selection changes while the model
    // is being built.
    const std::optional<QString> uid = m_content->selectedUserUID();
    if (!uid)
        return nullptr;
    auto *model = new UserProfileViewModel(m_apiClient, m_settings->siteBaseURL(), m_authStore, *uid, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    connect(model, &UserProfileViewModel::backRequested, m_content, &ContentViewModel::closeUser);
    connect(model, &UserProfileViewModel::topicSelected, m_content, &ContentViewModel::selectTopic);
    connect(model, &UserProfileViewModel::messageRequested, m_content, &ContentViewModel::sendMessage);
    return model;
}

SettingsViewModel *VelmoraApp::makeSettingsViewModel(QObject *owner)
{
    auto *model = new SettingsViewModel(
        {m_apiClient, m_authStore, m_updateChecker, m_settings->siteBaseURL(), m_appBundlePath}, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

GuestDetailViewModel *VelmoraApp::makeGuestDetailViewModel(QObject *owner)
{
    auto *model = new GuestDetailViewModel(m_apiClient, m_settings->siteBaseURL(), this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (owner)
        connect(owner, &QObject::destroyed, model, &GuestDetailViewModel::retire);
    // Connected for the life of the model; Qt drops the connections when either end is destroyed.
    connect(model, &GuestDetailViewModel::backRequested, m_content, &ContentViewModel::closeGuest);
    connect(model, &GuestDetailViewModel::videoSelected, m_content, &ContentViewModel::selectVideo);
    connect(model, &GuestDetailViewModel::guestSelected, m_content, &ContentViewModel::selectGuest);
    connect(model, &GuestDetailViewModel::memberSelected, m_content, &ContentViewModel::selectUser);
    return model;
}

PageCommentsViewModel *VelmoraApp::makePageCommentsViewModel(const QString &pageType, QObject *owner)
{
    // pageType is handed on unchecked, so the caller must pass one of the kinds named in the
    // header.
    auto *model = new PageCommentsViewModel(m_apiClient, m_authStore, pageType, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

GuestListViewModel *VelmoraApp::makeGuestListViewModel(QObject *owner)
{
    auto *model = new GuestListViewModel(m_apiClient, m_settings->siteBaseURL(), this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (owner)
        connect(owner, &QObject::destroyed, model, &GuestListViewModel::retire);
    connect(model, &GuestListViewModel::guestSelected, m_content, &ContentViewModel::selectGuest);
    return model;
}

SitePageModel *VelmoraApp::makeSitePageModel(const QString &path, QObject *owner)
{
    // Needs no API client or session: the site's base address and the path are enough for it.
    auto *model = new SitePageModel(m_settings->siteBaseURL(), path, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

PhotosViewModel *VelmoraApp::makePhotosViewModel(QObject *owner)
{
    // The app is the parent here too, since uploads may still be running when the gallery closes.
    auto *model = new PhotosViewModel(
        {m_apiClient, m_clock, m_authStore, m_firestoreManager, m_settings->siteBaseURL()}, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    if (owner)
        connect(owner, &QObject::destroyed, model, &PhotosViewModel::retire);
    return model;
}

ProfileViewModel *VelmoraApp::makeProfileViewModel(QObject *owner)
{
    // Saves and timers still running when the sheet closes find no model and change nothing.
    auto *model = new ProfileViewModel({m_apiClient, m_clock, m_authStore, m_settings->siteBaseURL()}, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

ExternalCommentReplyThreadModel *VelmoraApp::makeReplyThreadModel(QObject *owner, const QString &source,
                                                                  const QString &parentCommentId,
                                                                  int totalReplyCount,
                                                                  const QString &currentUserUID)
{
    // QML passes a plain string, so the empty one is turned into nullopt: "" becomes no user,
    // "abc" becomes an optional holding "abc".
    auto *model = new ExternalCommentReplyThreadModel(
        m_apiClient, source, parentCommentId, totalReplyCount,
        currentUserUID.isEmpty() ? std::nullopt : std::optional<QString>(currentUserUID),
        m_settings->siteBaseURL(), owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}
