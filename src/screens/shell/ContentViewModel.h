#pragma once

#include "SidebarTab.h"
#include "Video.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The window's navigation state: the selected tab, the open episode, topic, member, band or
// guest, the messages screen's partner, and the episodes the grid reported last. Screens
// report choices through the methods below; the detail area shows the first route that applies.
class ContentViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the app object")
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(Route route READ route NOTIFY routeChanged)
    Q_PROPERTY(QString selectedVideoId READ selectedVideoId NOTIFY routeChanged)
    Q_PROPERTY(QString selectedVideoTitle READ selectedVideoTitle NOTIFY routeChanged)
    Q_PROPERTY(QVariant selectedTopicId READ selectedTopicIdValue NOTIFY routeChanged)
    Q_PROPERTY(QString selectedUserUID READ selectedUserUIDText NOTIFY routeChanged)
    Q_PROPERTY(QString selectedBandSlug READ selectedBandSlugText NOTIFY routeChanged)
    Q_PROPERTY(QString selectedGuestSlug READ selectedGuestSlugText NOTIFY routeChanged)
    Q_PROPERTY(QString selectedThreadPartner READ selectedThreadPartnerText WRITE setSelectedThreadPartnerText
                   NOTIFY selectedThreadPartnerChanged)
    Q_PROPERTY(int currentEpisodeCount READ currentEpisodeCount NOTIFY currentEpisodesChanged)
public:
    enum Route { Player, Topic, UserProfile, Band, Guest, TabScreen };
    Q_ENUM(Route)

    // `siteHost` is the host name of the site base URL; deep links must name it exactly.
    explicit ContentViewModel(QString siteHost, QObject *parent = nullptr);

    int selectedTab() const { return m_selectedTab; }
    SidebarTab::Tab tab() const { return SidebarTab::Tab(m_selectedTab); }
    // Changing the tab clears every selection (not the loaded episodes); choosing the
    // selected tab again clears nothing.
    void setSelectedTab(int tab);

    Route route() const;

    const std::optional<Video> &selectedVideo() const { return m_selectedVideo; }
    const QList<Video> &currentEpisodes() const { return m_currentEpisodes; }
    std::optional<qint64> selectedTopicId() const { return m_selectedTopicId; }
    std::optional<QString> selectedUserUID() const { return m_selectedUserUID; }
    std::optional<QString> selectedBandSlug() const { return m_selectedBandSlug; }
    std::optional<QString> selectedGuestSlug() const { return m_selectedGuestSlug; }
    std::optional<QString> selectedThreadPartner() const { return m_selectedThreadPartner; }

    QString selectedVideoId() const { return m_selectedVideo ? m_selectedVideo->id : QString(); }
    QString selectedVideoTitle() const { return m_selectedVideo ? m_selectedVideo->title : QString(); }
    QVariant selectedTopicIdValue() const;
    QString selectedUserUIDText() const { return m_selectedUserUID.value_or(QString()); }
    QString selectedBandSlugText() const { return m_selectedBandSlug.value_or(QString()); }
    QString selectedGuestSlugText() const { return m_selectedGuestSlug.value_or(QString()); }
    QString selectedThreadPartnerText() const { return m_selectedThreadPartner.value_or(QString()); }
    void setSelectedThreadPartnerText(const QString &uid);
    int currentEpisodeCount() const { return int(m_currentEpisodes.size()); }

    // Reports from the screens.
    void selectVideo(const Video &video);
    void provideEpisodes(const QList<Video> &episodes);
    Q_INVOKABLE void selectTopic(qint64 topicId);
    Q_INVOKABLE void selectUser(const QString &uid);
    Q_INVOKABLE void selectBand(const QString &slug);
    Q_INVOKABLE void selectGuest(const QString &slug);

    // Back actions of the item pages.
    Q_INVOKABLE void closeVideo();
    Q_INVOKABLE void closeTopic();
    Q_INVOKABLE void closeUser();
    Q_INVOKABLE void closeBand();
    Q_INVOKABLE void closeGuest();

    // From the player: the topic or band replaces the episode.
    void openTopicFromPlayer(qint64 topicId);
    void openBandFromPlayer(const QString &slug);
    // The member profile's message action: the Messages tab with that member's conversation.
    Q_INVOKABLE void sendMessage(const QString &uid);

    // Site links to band and guest pages; anything else is ignored. Returns whether it was used.
    Q_INVOKABLE bool handleDeepLink(const QUrl &url);

Q_SIGNALS:
    void selectedTabChanged();
    void routeChanged();
    void selectedThreadPartnerChanged();
    void currentEpisodesChanged();

private:
    void clearSelections();

    QString m_siteHost;
    int m_selectedTab = SidebarTab::home;
    std::optional<Video> m_selectedVideo;
    QList<Video> m_currentEpisodes;
    std::optional<qint64> m_selectedTopicId;
    std::optional<QString> m_selectedThreadPartner;
    std::optional<QString> m_selectedUserUID;
    std::optional<QString> m_selectedBandSlug;
    std::optional<QString> m_selectedGuestSlug;
};
