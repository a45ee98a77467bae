#pragma once

#include "ProfileViewModel.h"

#include "AuthStore.h"
#include "CancelToken.h"
#include "ContinueWatchingTile.h"
#include "MemberCard.h"
#include "SidebarRowState.h"
#include "SidebarTab.h"
#include "TaskKeeper.h"
#include "UserProfile.h"
#include "Video.h"
#include "WatchHistoryEntry.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <optional>
#include <qcorotask.h>

class APIClient;
class Clock;
class WatchHistoryStore;

// The sidebar's state: unread counts, new-content dots, the member's site profile and the
// footer's continue-watching tile. Counts are refreshed whenever the member changes and then
// polled every 60 s while a member is signed in, the sidebar is on screen and the app is shown.
class SidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the app object")
    Q_PROPERTY(AuthStore *authStore READ authStore CONSTANT)
    Q_PROPERTY(qint64 unreadCount READ unreadCount NOTIFY rowsChanged)
    Q_PROPERTY(qint64 unreadMessages READ unreadMessages NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList newContentTabs READ newContentTabList NOTIFY rowsChanged)
    // Indexed by tab.
    Q_PROPERTY(QList<SidebarRowState> rows READ rows NOTIFY rowsChanged)
    // A MemberCard; null without a profile.
    Q_PROPERTY(QVariant memberCard READ memberCardValue NOTIFY userProfileChanged)
    Q_PROPERTY(bool showProfile READ showProfile WRITE setShowProfile NOTIFY showProfileChanged)
    // A ContinueWatchingTile; null with an empty history.
    Q_PROPERTY(QVariant continueWatching READ continueWatchingValue NOTIFY continueWatchingChanged)
    Q_PROPERTY(QString accountName READ accountName NOTIFY accountChanged)
    // Hidden or minimised: polling pauses until the app shows again.
    Q_PROPERTY(bool applicationHidden READ applicationHidden WRITE setApplicationHidden NOTIFY
                   applicationHiddenChanged)
public:
    static constexpr std::chrono::seconds kPollInterval{60};
    static constexpr std::chrono::seconds kNotificationRecheckDelay{2};
    static constexpr int kMaxBadgesShown = 5;

    struct Dependencies
    {
        AuthStore *authStore = nullptr;
        APIClient *client = nullptr;
        WatchHistoryStore *watchHistory = nullptr;
        Clock *clock = nullptr; // the system's when null
        QUrl siteBaseURL;       // what the watch history's site picture paths are joined to
    };

    explicit SidebarModel(Dependencies dependencies, QObject *parent = nullptr);
    ~SidebarModel() override;

    AuthStore *authStore() const { return m_authStore; }
    // How the member card makes the model of the own-profile sheet it presents.
    void setProfileModelFactory(std::function<ProfileViewModel *(QObject *owner)> factory)
    {
        m_profileModelFactory = std::move(factory);
    }
    Q_INVOKABLE ProfileViewModel *makeProfileViewModel(QObject *owner) const
    {
        return m_profileModelFactory ? m_profileModelFactory(owner) : nullptr;
    }
    qint64 unreadCount() const { return m_unreadCount; }
    qint64 unreadMessages() const { return m_unreadMessages; }
    const QSet<SidebarTab::Tab> &newContentTabs() const { return m_newContentTabs; }
    const std::optional<UserProfile> &userProfile() const { return m_userProfile; }
    bool showProfile() const { return m_showProfile; }
    void setShowProfile(bool show);
    bool applicationHidden() const { return m_applicationHidden; }
    void setApplicationHidden(bool hidden);
    bool isPolling() const { return m_pollToken.canBeCancelled() && !m_pollToken.isCancelled(); }

    // The tile's click hands its episode here (the root view selects it).
    void setOnSelectVideo(std::function<void(const Video &)> onSelectVideo);

    // Row rules: the count badge (0: none), the new-content dot and the spoken label.
    qint64 badgeCount(SidebarTab::Tab tab) const;
    bool showsDot(SidebarTab::Tab tab) const;
    QString accessibilityLabel(SidebarTab::Tab tab) const;

    // The sidebar came on screen or went away.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void retire();

    // The refresh for the current member: all four loads, then polling; signed out, the
    // member's counts and profile are cleared and polling stops.
    void refreshBadges();
    void startPolling();
    Q_INVOKABLE void stopPolling();
    Q_INVOKABLE void resumePolling();
    // A newly selected tab loses its dot; Notifications re-reads its count 2 s later.
    Q_INVOKABLE void selectionChanged(int tab);

    // Each load keeps the previous state on any failure and applies nothing once `token`
    // is cancelled.
    QCoro::Task<void> loadUnreadNotifications(CancelToken token);
    QCoro::Task<void> loadUnreadMessages(CancelToken token);
    QCoro::Task<void> loadWhatsNew(CancelToken token);
    QCoro::Task<void> loadUserProfile(CancelToken token);

    // The tile's click.
    Q_INVOKABLE void openContinueWatching();

    // "#RRGGBB" and the like; none when the text does not give a colour (the border colour
    // is shown then). Bits above the low 24 are ignored.
    static std::optional<QColor> badgeColor(const std::optional<QString> &color);
    // The badge's icon, else the first letter of its label in upper case.
    static QString badgeText(const Badge &badge);
    // The episode of a history entry: id, title and a thumbnail that parses as a URL.
    static Video continueWatchingVideo(const WatchHistoryEntry &entry);

    QVariantList newContentTabList() const;
    QList<SidebarRowState> rows() const;
    std::optional<MemberCard> memberCard() const;
    QVariant memberCardValue() const;
    std::optional<ContinueWatchingTile> continueWatching() const;
    QVariant continueWatchingValue() const;
    QString accountName() const;

Q_SIGNALS:
    void rowsChanged();
    void userProfileChanged();
    void showProfileChanged();
    void continueWatchingChanged();
    void accountChanged();
    void applicationHiddenChanged();

private:
    void onUserChanged();
    void setUnreadCount(qint64 count);
    void setUnreadMessages(qint64 count);
    void setUserProfile(std::optional<UserProfile> profile);
    QCoro::Task<void> runRefresh(CancelToken token);
    // A member-only count read; `apply` stores the count.
    template <typename Reply>
    QCoro::Task<void> loadCount(CancelToken token, QString path, void (SidebarModel::*apply)(qint64));
    QCoro::Task<void> pollLoop(CancelToken token);
    QCoro::Task<void> recheckNotifications(CancelToken token);

    QPointer<AuthStore> m_authStore;
    QPointer<APIClient> m_client;
    QPointer<WatchHistoryStore> m_watchHistory;
    Clock *m_clock;
    QUrl m_siteBaseURL;
    std::function<void(const Video &)> m_onSelectVideo;

    qint64 m_unreadCount = 0;
    qint64 m_unreadMessages = 0;
    QSet<SidebarTab::Tab> m_newContentTabs;
    std::optional<UserProfile> m_userProfile;
    bool m_showProfile = false;
    bool m_applicationHidden = false;
    bool m_onScreen = false;
    std::optional<QString> m_memberUid; // whose refresh ran last
    CancelToken m_refreshToken;         // of the member's session: its loads and re-reads
    CancelToken m_pollToken;            // of the polling loop
    std::function<ProfileViewModel *(QObject *)> m_profileModelFactory;
    TaskKeeper m_tasks{this};
};
