#include "SidebarModel.h"

#include "APIClient.h"
#include "Clock.h"
#include "Graphemes.h"
#include "LinkOpener.h"
#include "MediaURL.h"
#include "MessageUnreadResponse.h"
#include "ScreensLogging.h"
#include "UnreadCountResponse.h"
#include "UserProfileResponse.h"
#include "WatchHistoryStore.h"
#include "WhatsNewResponse.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

bool isPositive(const std::optional<qint64> &count)
{
    return count.value_or(0) > 0;
}

// Runs the loads side by side: each is started before any is awaited.
QCoro::Task<void> awaitAll(std::vector<QCoro::Task<void>> tasks)
{
    for (QCoro::Task<void> &task : tasks)
        co_await task;
}

} // namespace

SidebarModel::SidebarModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_authStore(dependencies.authStore), m_client(dependencies.client),
      m_watchHistory(dependencies.watchHistory),
      m_clock(dependencies.clock ? dependencies.clock : SystemClock::instance()),
      m_siteBaseURL(dependencies.siteBaseURL)
{
    if (m_authStore) {
        connect(m_authStore, &AuthStore::userChanged, this, &SidebarModel::onUserChanged);
        connect(m_authStore, &AuthStore::userChanged, this, &SidebarModel::accountChanged);
    }
    if (m_watchHistory)
        connect(m_watchHistory, &WatchHistoryStore::entriesChanged, this,
                &SidebarModel::continueWatchingChanged);
}

SidebarModel::~SidebarModel()
{
    m_refreshToken.cancel();
    m_pollToken.cancel();
}

void SidebarModel::setOnSelectVideo(std::function<void(const Video &)> onSelectVideo)
{
    m_onSelectVideo = std::move(onSelectVideo);
}

void SidebarModel::setShowProfile(bool show)
{
    if (show == m_showProfile)
        return;
    m_showProfile = show;
    Q_EMIT showProfileChanged();
}

void SidebarModel::setApplicationHidden(bool hidden)
{
    if (hidden == m_applicationHidden)
        return;
    m_applicationHidden = hidden;
    Q_EMIT applicationHiddenChanged();
    if (hidden)
        stopPolling();
    else
        resumePolling();
}

void SidebarModel::appear()
{
    m_onScreen = true;
    m_memberUid = m_authStore && m_authStore->user() ? std::optional(m_authStore->user()->uid) : std::nullopt;
    refreshBadges();
}

void SidebarModel::retire()
{
    m_onScreen = false;
    m_refreshToken.cancel();
    stopPolling();
}

void SidebarModel::onUserChanged()
{
    // Keyed by the member, not every report: a new name alone refreshes nothing.
    const auto uid =
        m_authStore && m_authStore->user() ? std::optional(m_authStore->user()->uid) : std::nullopt;
    if (uid == m_memberUid)
        return;
    m_memberUid = uid;
    if (m_onScreen)
        refreshBadges();
}

void SidebarModel::refreshBadges()
{
    m_refreshToken.cancel();
    m_refreshToken = CancelToken::create();
    if (m_authStore && m_authStore->isSignedIn()) {
        m_tasks.start(runRefresh(m_refreshToken));
        return;
    }
    // Nothing member-only goes out while signed out, so the loop stops with the session.
    stopPolling();
    setUnreadCount(0);
    setUnreadMessages(0);
    setUserProfile(std::nullopt);
}

QCoro::Task<void> SidebarModel::runRefresh(CancelToken token)
{
    const QPointer<SidebarModel> self(this);
    std::vector<QCoro::Task<void>> loads;
    loads.push_back(loadUnreadNotifications(token));
    loads.push_back(loadUnreadMessages(token));
    loads.push_back(loadWhatsNew(token));
    loads.push_back(loadUserProfile(token));
    co_await awaitAll(std::move(loads));
    // A newer refresh or the sidebar going away cancelled this run; a hidden app resumes later.
    if (self && !token.isCancelled() && !self->m_applicationHidden)
        self->startPolling();
}

void SidebarModel::startPolling()
{
    m_pollToken.cancel();
    m_pollToken = CancelToken::create();
    m_tasks.start(pollLoop(m_pollToken));
}

void SidebarModel::stopPolling()
{
    m_pollToken.cancel();
}

void SidebarModel::resumePolling()
{
    if (m_onScreen && !m_applicationHidden && m_authStore && m_authStore->isSignedIn())
        startPolling();
}

QCoro::Task<void> SidebarModel::pollLoop(CancelToken token)
{
    const QPointer<SidebarModel> self(this);
    Clock *clock = m_clock;
    while (!token.isCancelled()) {
        try {
            co_await clock->sleep(kPollInterval, token);
        } catch (const CancelledError &) {
            co_return;
        }
        if (!self || token.isCancelled())
            co_return;
        std::vector<QCoro::Task<void>> loads;
        loads.push_back(self->loadUnreadNotifications(token));
        loads.push_back(self->loadUnreadMessages(token));
        loads.push_back(self->loadWhatsNew(token));
        co_await awaitAll(std::move(loads));
    }
}

void SidebarModel::selectionChanged(int tab)
{
    if (m_newContentTabs.remove(SidebarTab::Tab(tab)))
        Q_EMIT rowsChanged();
    if (tab == SidebarTab::notifications)
        m_tasks.start(recheckNotifications(m_refreshToken));
}

QCoro::Task<void> SidebarModel::recheckNotifications(CancelToken token)
{
    const QPointer<SidebarModel> self(this);
    try {
        co_await m_clock->sleep(kNotificationRecheckDelay);
    } catch (...) {
        // An interrupted wait still re-reads.
        qCDebug(lcScreens, "Sidebar: the wait before re-reading the unread count ended early: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    // The member's session it belonged to has ended: nothing goes out.
    if (!self || token.isCancelled() || !self->m_authStore || !self->m_authStore->isSignedIn())
        co_return;
    co_await self->loadUnreadNotifications(token);
}

QCoro::Task<void> SidebarModel::loadUnreadNotifications(CancelToken token)
{
    return loadCount<UnreadCountResponse>(std::move(token), QStringLiteral("notifications/unread-count.php"),
                                          &SidebarModel::setUnreadCount);
}

QCoro::Task<void> SidebarModel::loadUnreadMessages(CancelToken token)
{
    return loadCount<MessageUnreadResponse>(std::move(token), QStringLiteral("messages/unread-count.php"),
                                            &SidebarModel::setUnreadMessages);
}

template <typename Reply>
QCoro::Task<void> SidebarModel::loadCount(CancelToken token, QString path,
                                          void (SidebarModel::*apply)(qint64))
{
    const QPointer<SidebarModel> self(this);
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    try {
        const Reply reply = co_await client->get<Reply>(path, {}, true);
        if (self && !token.isCancelled())
            (self.data()->*apply)(reply.unread);
    } catch (...) {
        // The previous count stays.
        qCDebug(lcScreens, "Sidebar: %s not refreshed: %s", qPrintable(path),
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> SidebarModel::loadWhatsNew(CancelToken token)
{
    const QPointer<SidebarModel> self(this);
    const QPointer<APIClient> client = m_client;
    if (!client)
        co_return;
    try {
        const auto reply = co_await client->get<WhatsNewResponse>(QStringLiteral("whats-new.php"), {}, false);
        if (!self || token.isCancelled())
            co_return;
        // Replaced whole: a dot that selecting its tab removed comes back while new items remain.
        QSet<SidebarTab::Tab> tabs;
        if (isPositive(reply.newEpisodes))
            tabs.insert(SidebarTab::episodes);
        if (isPositive(reply.newPhotos))
            tabs.insert(SidebarTab::photos);
        if (isPositive(reply.newTopics))
            tabs.insert(SidebarTab::vazavar);
        if (tabs != self->m_newContentTabs) {
            self->m_newContentTabs = tabs;
            Q_EMIT self->rowsChanged();
        }
    } catch (...) {
        // The previous dots stay.
        qCDebug(lcScreens, "Sidebar: new content not refreshed: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<void> SidebarModel::loadUserProfile(CancelToken token)
{
    const QPointer<SidebarModel> self(this);
    const QPointer<APIClient> client = m_client;
    if (!client || !m_authStore || !m_authStore->user())
        co_return;
    const QueryItems query{{QStringLiteral("uid"), m_authStore->user()->uid}};
    try {
        const auto reply = co_await client->get<UserProfileResponse>(
            QStringLiteral("vazavar/user-profile.php"), query, true);
        if (self && !token.isCancelled())
            self->setUserProfile(reply.profile);
    } catch (...) {
        // The previous profile stays.
        qCDebug(lcScreens, "Sidebar: the member's profile not refreshed: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

void SidebarModel::setUnreadCount(qint64 count)
{
    if (count == m_unreadCount)
        return;
    m_unreadCount = count;
    Q_EMIT rowsChanged();
}

void SidebarModel::setUnreadMessages(qint64 count)
{
    if (count == m_unreadMessages)
        return;
    m_unreadMessages = count;
    Q_EMIT rowsChanged();
}

void SidebarModel::setUserProfile(std::optional<UserProfile> profile)
{
    if (!profile && !m_userProfile)
        return;
    m_userProfile = std::move(profile);
    Q_EMIT userProfileChanged();
}

qint64 SidebarModel::badgeCount(SidebarTab::Tab tab) const
{
    switch (tab) {
    case SidebarTab::messages:
        return m_unreadMessages;
    case SidebarTab::notifications:
        return m_unreadCount;
    default:
        return 0;
    }
}

bool SidebarModel::showsDot(SidebarTab::Tab tab) const
{
    return m_newContentTabs.contains(tab) && badgeCount(tab) == 0;
}

QString SidebarModel::accessibilityLabel(SidebarTab::Tab tab) const
{
    const QString title = SidebarTab::rawValue(tab);
    if (tab == SidebarTab::notifications && m_unreadCount > 0)
        return title + QStringLiteral(", ") + QString::number(m_unreadCount) + QStringLiteral(" unread");
    return title;
}

QVariantList SidebarModel::newContentTabList() const
{
    QVariantList out;
    for (SidebarTab::Tab tab : SidebarTab::allCases())
        if (m_newContentTabs.contains(tab))
            out.append(int(tab));
    return out;
}

QList<SidebarRowState> SidebarModel::rows() const
{
    QList<SidebarRowState> out;
    for (SidebarTab::Tab tab : SidebarTab::allCases())
        out.append(SidebarRowState{badgeCount(tab), showsDot(tab), accessibilityLabel(tab)});
    return out;
}

std::optional<MemberCard> SidebarModel::memberCard() const
{
    if (!m_userProfile)
        return std::nullopt;
    MemberCard card{m_userProfile->followerCount,
                    m_userProfile->followingCount,
                    {},
                    std::max<qint64>(0, m_userProfile->badges.size() - kMaxBadgesShown)};
    for (const Badge &badge : m_userProfile->badges.mid(0, kMaxBadgesShown))
        card.badges.append(MemberCardBadge{badge.badgeType, badge.label, badgeText(badge),
                                           badgeColor(badge.color).value_or(QColor())});
    return card;
}

QVariant SidebarModel::memberCardValue() const
{
    const auto card = memberCard();
    return card ? QVariant::fromValue(*card) : QVariant();
}

std::optional<ContinueWatchingTile> SidebarModel::continueWatching() const
{
    if (!m_watchHistory || m_watchHistory->entries().isEmpty())
        return std::nullopt;
    const WatchHistoryEntry &entry = m_watchHistory->entries().constFirst();
    // The picture as the home screen shows it: a site path joined to the site, only the web.
    const std::optional<QUrl> picture =
        entry.thumbnailURL ? mediaURL(*entry.thumbnailURL, m_siteBaseURL) : std::nullopt;
    return ContinueWatchingTile{entry.title, picture && LinkOpener::canOpen(*picture) ? *picture : QUrl(),
                                std::clamp(entry.progress, 0.0, 1.0)};
}

QVariant SidebarModel::continueWatchingValue() const
{
    const auto tile = continueWatching();
    return tile ? QVariant::fromValue(*tile) : QVariant();
}

QString SidebarModel::accountName() const
{
    if (!m_authStore || !m_authStore->user())
        return {};
    const HostedAuthUser &user = *m_authStore->user();
    if (!user.displayName.isEmpty())
        return user.displayName;
    if (!user.email.isEmpty())
        return user.email;
    return QStringLiteral("Signed In");
}

void SidebarModel::openContinueWatching()
{
    if (!m_onSelectVideo || !m_watchHistory || m_watchHistory->entries().isEmpty())
        return;
    m_onSelectVideo(continueWatchingVideo(m_watchHistory->entries().constFirst()));
}

Video SidebarModel::continueWatchingVideo(const WatchHistoryEntry &entry)
{
    Video video;
    video.id = entry.videoId;
    video.title = entry.title;
    if (entry.thumbnailURL) {
        const QUrl url(*entry.thumbnailURL, QUrl::StrictMode);
        if (!entry.thumbnailURL->isEmpty() && url.isValid())
            video.thumbnailURL = url;
    }
    return video;
}

std::optional<QColor> SidebarModel::badgeColor(const std::optional<QString> &color)
{
    if (!color || color->size() < 6)
        return std::nullopt;
    QStringView digits(*color);
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return std::nullopt;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return std::nullopt; // does not fit in 64 bits
        value = (value << 4) | quint64(digit);
    }
    return QColor::fromRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

QString SidebarModel::badgeText(const Badge &badge)
{
    if (badge.icon)
        return *badge.icon;
    if (badge.label.isEmpty())
        return {};
    // The first character as the reader sees it: a letter with its marks, a flag, a pair of units.
    return badge.label.left(Graphemes::prefixLength(badge.label, 1)).toUpper();
}
