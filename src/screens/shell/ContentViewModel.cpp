/*
 * Keeps the window's navigation state and derives the visible page from it. Each kind of item has
 * its own optional selection, several can be held at once, and route picks one by a fixed
 * priority. A tab change clears them all, so methods that switch tab and open something must
 * change the tab first.
 */
#include "ContentViewModel.h"

#include <QVariant>

ContentViewModel::ContentViewModel(QString siteHost, QObject *parent)
    : QObject(parent), m_siteHost(std::move(siteHost))
{}

void ContentViewModel::setSelectedTab(int tab)
{
    // A value outside the home to search range is ignored, so the cast in tab() stays within the
    // enum's range.
    if (tab < SidebarTab::home || tab > SidebarTab::search || tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    clearSelections();
    Q_EMIT selectedTabChanged();
}

void ContentViewModel::clearSelections()
{
    m_selectedVideo.reset();
    m_selectedTopicId.reset();
    m_selectedUserUID.reset();
    m_selectedBandSlug.reset();
    m_selectedGuestSlug.reset();
    // Remembered before the reset so that the partner signal is sent only if there was one. Both
    // signals wait until everything is cleared, so listeners never see a half-reset state.
    const bool hadPartner = m_selectedThreadPartner.has_value();
    m_selectedThreadPartner.reset();
    Q_EMIT routeChanged();
    if (hadPartner)
        Q_EMIT selectedThreadPartnerChanged();
}

ContentViewModel::Route ContentViewModel::route() const
{
    // The first held selection wins. With a member open, selecting a topic shows the topic, and
    // closing it returns to the member.
    if (m_selectedVideo)
        return Player;
    if (m_selectedTopicId)
        return Topic;
    if (m_selectedUserUID)
        return UserProfile;
    if (m_selectedBandSlug)
        return Band;
    if (m_selectedGuestSlug)
        return Guest;
    return TabScreen;
}

QVariant ContentViewModel::selectedTopicIdValue() const
{
    // No topic gives an invalid QVariant, undefined in QML, so it cannot be confused with an id of
    // 0.
    return m_selectedTopicId ? QVariant::fromValue(*m_selectedTopicId) : QVariant();
}

void ContentViewModel::setSelectedThreadPartnerText(const QString &uid)
{
    // Empty text means no partner, so QML can clear the choice through a string property.
    std::optional<QString> value = uid.isEmpty() ? std::nullopt : std::optional<QString>(uid);
    if (value == m_selectedThreadPartner)
        return;
    m_selectedThreadPartner = value;
    Q_EMIT selectedThreadPartnerChanged();
}

void ContentViewModel::selectVideo(const Video &video)
{
    m_selectedVideo = video;
    Q_EMIT routeChanged();
}

void ContentViewModel::provideEpisodes(const QList<Video> &episodes)
{
    m_currentEpisodes = episodes;
    Q_EMIT currentEpisodesChanged();
}

void ContentViewModel::selectTopic(qint64 topicId)
{
    m_selectedTopicId = topicId;
    Q_EMIT routeChanged();
}

void ContentViewModel::selectUser(const QString &uid)
{
    m_selectedUserUID = uid;
    Q_EMIT routeChanged();
}

void ContentViewModel::selectBand(const QString &slug)
{
    m_selectedBandSlug = slug;
    Q_EMIT routeChanged();
}

void ContentViewModel::selectGuest(const QString &slug)
{
    m_selectedGuestSlug = slug;
    Q_EMIT routeChanged();
}

void ContentViewModel::closeVideo()
{
    m_selectedVideo.reset();
    Q_EMIT routeChanged();
}

void ContentViewModel::closeTopic()
{
    m_selectedTopicId.reset();
    Q_EMIT routeChanged();
}

void ContentViewModel::closeUser()
{
    m_selectedUserUID.reset();
    Q_EMIT routeChanged();
}

void ContentViewModel::closeBand()
{
    m_selectedBandSlug.reset();
    Q_EMIT routeChanged();
}

void ContentViewModel::closeGuest()
{
    m_selectedGuestSlug.reset();
    Q_EMIT routeChanged();
}

void ContentViewModel::openTopicFromPlayer(qint64 topicId)
{
    // Player outranks Topic in route, so the topic would stay hidden if the video were kept.
    m_selectedVideo.reset();
    selectTopic(topicId);
}

void ContentViewModel::openBandFromPlayer(const QString &slug)
{
    m_selectedVideo.reset();
    selectBand(slug);
}

void ContentViewModel::sendMessage(const QString &uid)
{
    // If Messages is already selected, setSelectedTab returns early and clears nothing, so the
    // profile must be closed here. The signals below are sent for the same reason.
    m_selectedUserUID.reset();
    setSelectedTab(SidebarTab::messages);
    // Applied after the tab change's reset, so it stays.
    m_selectedThreadPartner = uid;
    Q_EMIT routeChanged();
    Q_EMIT selectedThreadPartnerChanged();
}

bool ContentViewModel::handleDeepLink(const QUrl &url)
{
    if (url.scheme() != u"https" || m_siteHost.isEmpty() || url.host() != m_siteHost)
        return false;
    // Path components as the platform gives them: "/" first, then the non-empty segments.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "/bands" alone has one segment and is refused; segments after the second are ignored.
    if (segments.size() < 2)
        return false;
    // Decoding follows the split, so an encoded slash stays inside its segment: "/bands/a%2Fb"
    // gives the slug "a/b".
    const QString kind = QUrl::fromPercentEncoding(segments[0].toLatin1());
    const QString slug = QUrl::fromPercentEncoding(segments[1].toLatin1());
    if (kind == u"bands") {
        // The tab comes first because its change would wipe a band selected before it.
        setSelectedTab(SidebarTab::bands);
        selectBand(slug);
        return true;
    }
    if (kind == u"guests") {
        setSelectedTab(SidebarTab::guests);
        selectGuest(slug);
        return true;
    }
    return false;
}
