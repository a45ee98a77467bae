#pragma once

#include "APIClient.h"
#include "AppSettings.h"
#include "AuthStore.h"
#include "BandDetailViewModel.h"
#include "BandListViewModel.h"
#include "ContentMapStore.h"
#include "ContentViewModel.h"
#include "EpisodesViewModel.h"
#include "ExternalCommentReplyThreadModel.h"
#include "FirestoreManager.h"
#include "FollowButtonModel.h"
#include "GuestDetailViewModel.h"
#include "GuestListViewModel.h"
#include "HomeViewModel.h"
#include "LiveNow.h"
#include "MessagesViewModel.h"
#include "NotificationSettingsModel.h"
#include "NotificationsViewModel.h"
#include "PageCommentsViewModel.h"
#include "PhotosViewModel.h"
#include "PlayerViewModel.h"
#include "ProfileViewModel.h"
#include "SearchViewModel.h"
#include "SettingsViewModel.h"
#include "SidebarModel.h"
#include "SignInModel.h"
#include "SitePageModel.h"
#include "TopicDetailViewModel.h"
#include "UpdateChecker.h"
#include "UserProfileViewModel.h"
#include "VazaVarViewModel.h"
#include "WatchHistoryStore.h"

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

class Clock;
class DocumentDatabase;
class HostedAuth;
class HostedServices;
class SecureRandom;
class QNetworkAccessManager;

// The app object: creates every long-lived object in a fixed order, owns them for the whole
// run, hands them to the window, starts the start-up work when the window first shows and
// reacts to sign-in and to the updater's phase.
class VelmoraApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by main()")
    Q_PROPERTY(AppSettings *settings READ settings CONSTANT)
    Q_PROPERTY(ContentViewModel *content READ content CONSTANT)
    Q_PROPERTY(AuthStore *authStore READ authStore CONSTANT)
    Q_PROPERTY(WatchHistoryStore *watchHistory READ watchHistory CONSTANT)
    Q_PROPERTY(FirestoreManager *firestoreManager READ firestoreManager CONSTANT)
    Q_PROPERTY(UpdateChecker *updateChecker READ updateChecker CONSTANT)
    Q_PROPERTY(ContentMapStore *contentMapStore READ contentMapStore CONSTANT)
    Q_PROPERTY(APIClient *apiClient READ apiClient CONSTANT)
    Q_PROPERTY(SidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(SignInModel *signIn READ signIn CONSTANT)
    // The one "now" that relative times on screen count up from.
    Q_PROPERTY(LiveNow *liveNow READ liveNow CONSTANT)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
public:
    struct Options
    {
        AppSettings *settings = nullptr;          // required
        Clock *clock = nullptr;                   // SystemClock when null
        QString dataDir{};                        // the app's data folder when empty
        QString cacheDir{};                       // the app's cache folder when empty
        QString hostedConfigurationPath{};        // the bundled resource when empty
        QString appBundlePath{};                  // the installed app folder when empty
        QNetworkAccessManager *network = nullptr; // a new shared one when null
        // In place of the configured hosted services (tests); both or neither.
        HostedAuth *hostedAuth = nullptr;
        DocumentDatabase *documents = nullptr;
        SecureRandom *random = nullptr;
        WebAuthSessionFactory sessionFactory{}; // the sign-in window when empty
        // Session, clock, site host, bundle path and limits are filled in; the status file of a
        // failed installation defaults to one in dataDir.
        UpdateServices updateServices{};
    };

    explicit VelmoraApp(const Options &options, QObject *parent = nullptr);
    ~VelmoraApp() override;

    AppSettings *settings() const { return m_settings; }
    ContentViewModel *content() const { return m_content; }
    AuthStore *authStore() const { return m_authStore; }
    WatchHistoryStore *watchHistory() const { return m_watchHistory; }
    FirestoreManager *firestoreManager() const { return m_firestoreManager; }
    UpdateChecker *updateChecker() const { return m_updateChecker; }
    ContentMapStore *contentMapStore() const { return m_contentMapStore; }
    APIClient *apiClient() const { return m_apiClient; }
    SidebarModel *sidebar() const { return m_sidebar; }
    SignInModel *signIn() const { return m_signIn; }
    LiveNow *liveNow() const { return m_liveNow; }
    QNetworkAccessManager *network() const { return m_network; }
    HostedServices *hostedServices() const { return m_hosted; }

    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool show);

    // The window's content came on screen: the unforced update check and the content maps.
    Q_INVOKABLE void windowAppeared();
    // "Check for Updates...": opens the settings sheet and checks, ignoring the daily limit.
    Q_INVOKABLE void checkForUpdatesNow();
    // A fresh state for an episode grid that lives as long as `owner`; its choices and loaded
    // episodes go to the navigation state.
    Q_INVOKABLE EpisodesViewModel *makeEpisodesViewModel(QObject *owner);
    // The Home tab's model, gone with `owner`: a load still running then applies nothing. Its
    // episode, topic and "View All" choices go to the navigation state.
    Q_INVOKABLE HomeViewModel *makeHomeViewModel(QObject *owner);
    // The episode page of the selected episode, living as long as `owner` (null when no
    // episode is selected); its choices go to the navigation state.
    Q_INVOKABLE PlayerViewModel *makePlayerViewModel(QObject *owner);
    // The page of one topic, living as long as `owner`. In the detail area it has the
    // navigation's back, episode and topic actions; in the topic list's pane (`inListPane`) only
    // its topic action, which the pane handles.
    Q_INVOKABLE TopicDetailViewModel *makeTopicDetailViewModel(QObject *owner, double topicId,
                                                               bool inListPane);
    // The topic list's model, gone once `owner` has gone and its loads have ended.
    Q_INVOKABLE VazaVarViewModel *makeVazaVarViewModel(QObject *owner);
    // The Search tab's model, gone with `owner`, which ends its search and debounce.
    Q_INVOKABLE SearchViewModel *makeSearchViewModel(QObject *owner);
    // The band directory's model, gone once `owner` has gone and its loads have ended; a chosen
    // band opens its page.
    Q_INVOKABLE BandListViewModel *makeBandListViewModel(QObject *owner);
    // The band page's model, living as long as `owner` (its "Retry" may run longer); its back,
    // episodes and related bands go to the navigation state.
    Q_INVOKABLE BandDetailViewModel *makeBandDetailViewModel(QObject *owner);
    // A follow button's model, living as long as `owner`.
    Q_INVOKABLE FollowButtonModel *makeFollowButtonModel(QObject *owner);
    // The guest page's model, living as long as `owner` (its "Retry" may run longer); its back,
    // episodes, co-guests and "View Profile" go to the navigation state.
    Q_INVOKABLE GuestDetailViewModel *makeGuestDetailViewModel(QObject *owner);
    // The comments under a band ("band") or guest ("guest") page, living as long as `owner`.
    Q_INVOKABLE PageCommentsViewModel *makePageCommentsViewModel(const QString &pageType, QObject *owner);
    // The guest directory's model, the same way; a chosen guest opens its page.
    Q_INVOKABLE GuestListViewModel *makeGuestListViewModel(QObject *owner);
    // A page of the site at `path` ("/concerts"), living as long as `owner`.
    Q_INVOKABLE SitePageModel *makeSitePageModel(const QString &path, QObject *owner);
    // The fan-photo gallery's model, gone once `owner` has gone and its loads and uploads ended.
    Q_INVOKABLE PhotosViewModel *makePhotosViewModel(QObject *owner);
    // The own-profile sheet's model, living as long as `owner`.
    Q_INVOKABLE ProfileViewModel *makeProfileViewModel(QObject *owner);
    // The Messages tab's model, gone with `owner`; it reads and writes the navigation state's
    // selected partner.
    Q_INVOKABLE MessagesViewModel *makeMessagesViewModel(QObject *owner);
    // A fresh reply thread under one mirrored comment that lives as long as `owner`; an empty
    // `currentUserUID` means nobody is signed in.
    Q_INVOKABLE ExternalCommentReplyThreadModel *makeReplyThreadModel(QObject *owner, const QString &source,
                                                                      const QString &parentCommentId,
                                                                      int totalReplyCount,
                                                                      const QString &currentUserUID);

    // The Notifications tab's model, gone once `owner` has gone; an opened notification's topic
    // becomes the selected topic.
    Q_INVOKABLE NotificationsViewModel *makeNotificationsViewModel(QObject *owner);
    // The notification switches of one opening of a sheet, living as long as `owner`.
    Q_INVOKABLE NotificationSettingsModel *makeNotificationSettingsModel(QObject *owner);
    // The selected member's profile (null when no member is selected), living as long as `owner`;
    // its back, topic and message actions go to the navigation state.
    Q_INVOKABLE UserProfileViewModel *makeUserProfileViewModel(QObject *owner);
    // One opening of the settings sheet, living as long as `owner`.
    Q_INVOKABLE SettingsViewModel *makeSettingsViewModel(QObject *owner);

Q_SIGNALS:
    void showSettingsChanged();

private:
    void onSignedInChanged();

    AppSettings *m_settings;
    Clock *m_clock;
    ContentViewModel *m_content = nullptr;
    WatchHistoryStore *m_watchHistory = nullptr;
    FirestoreManager *m_firestoreManager = nullptr;
    UpdateChecker *m_updateChecker = nullptr;
    ContentMapStore *m_contentMapStore = nullptr;
    bool m_showSettings = false;
    QNetworkAccessManager *m_network = nullptr;
    HostedServices *m_hosted = nullptr;
    AuthStore *m_authStore = nullptr;
    APIClient *m_apiClient = nullptr;
    SidebarModel *m_sidebar = nullptr;
    SignInModel *m_signIn = nullptr;
    LiveNow *m_liveNow = nullptr;
    bool m_wasSignedIn = false;
    QString m_appBundlePath;
};
