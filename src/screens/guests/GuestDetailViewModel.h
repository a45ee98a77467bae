#pragma once

#include "APIClient.h"
#include "DetailCards.h"
#include "DetailLoadState.h"
#include "GuestDetail.h"
#include "TaskKeeper.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

// The page of one guest. A new slug (a co-guest) reloads the page shown, which keeps the guest
// it shows until the new one arrives; the guest is never cleared. A reply for a slug no longer
// shown applies nothing, flags included. "Retry" runs to its end even when the page goes.
class GuestDetailViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each guest page")
    Q_PROPERTY(QString guestSlug READ guestSlug WRITE setGuestSlug NOTIFY guestSlugChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
    Q_PROPERTY(DisplayState displayState READ displayState NOTIFY stateChanged)
    // A double for QML, which has no 64-bit integer.
    Q_PROPERTY(double guestId READ guestIdValue NOTIFY guestChanged)
    Q_PROPERTY(QString name READ name NOTIFY guestChanged)
    Q_PROPERTY(QString episodeCountText READ episodeCountText NOTIFY guestChanged)
    Q_PROPERTY(bool isDog READ isDog NOTIFY guestChanged)
    Q_PROPERTY(QUrl avatarURL READ avatarURL NOTIFY guestChanged)
    Q_PROPERTY(bool hasLinkedProfile READ hasLinkedProfile NOTIFY guestChanged)
    Q_PROPERTY(QString guestLink READ guestLink NOTIFY guestChanged) // empty: no share control
    Q_PROPERTY(QString bio READ bio NOTIFY guestChanged)
    Q_PROPERTY(QList<EpisodeCard> episodes READ episodes NOTIFY guestChanged)
    Q_PROPERTY(QList<CoGuestCard> coGuests READ coGuests NOTIFY guestChanged)
public:
    enum DisplayState { Loading, Failed, Content };
    Q_ENUM(DisplayState)

    GuestDetailViewModel(APIClient *client, QUrl siteBaseURL, QObject *parent = nullptr);

    QString guestSlug() const { return m_guestSlug; }
    void setGuestSlug(const QString &slug);
    bool isLoading() const { return m_load.isLoading(); }
    std::optional<QString> errorMessage() const { return m_load.errorMessage(); }
    DisplayState displayState() const;
    const std::optional<GuestDetail> &guest() const { return m_guest; }

    double guestIdValue() const { return m_guest ? double(m_guest->id) : 0; }
    QString name() const { return m_guest ? m_guest->name : QString(); }
    QString episodeCountText() const;
    bool isDog() const { return m_guest && m_guest->isDog; }
    QUrl avatarURL() const;
    // "View Profile" shows whenever the guest is linked to a member, an empty uid included.
    bool hasLinkedProfile() const { return m_guest && m_guest->linkedUid; }
    QString guestLink() const;
    QString bio() const { return m_guest ? m_guest->bio.value_or(QString()) : QString(); }
    QList<EpisodeCard> episodes() const;
    QList<CoGuestCard> coGuests() const;

    // The page came on screen: the guest of its slug.
    Q_INVOKABLE void appear();
    // The page has gone: its load stops; "Retry" runs to its end.
    void retire();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void back() { Q_EMIT backRequested(); }
    Q_INVOKABLE void selectEpisode(int index);
    Q_INVOKABLE void selectCoGuest(const QString &slug) { Q_EMIT guestSelected(slug); }
    // "View Profile": the linked member's profile; an empty uid opens nothing.
    Q_INVOKABLE void viewProfile();

Q_SIGNALS:
    void guestSlugChanged();
    void stateChanged();
    void guestChanged();
    void backRequested();
    void videoSelected(const Video &video);
    void guestSelected(const QString &slug);
    void memberSelected(const QString &uid);

private:
    QCoro::Task<GuestDetailResponse> requestGuest(const QString &slug);
    QCoro::Task<void> loadGuest(QString slug, quint64 generation);
    QString errorMessageText() const { return m_load.errorMessageText(); }

    QPointer<APIClient> m_client;
    QUrl m_siteBaseURL;
    QString m_guestSlug;
    bool m_shown = false;
    std::optional<GuestDetail> m_guest;
    DetailLoadState m_load{this, [this] { Q_EMIT stateChanged(); }};
    TaskKeeper m_tasks{this};
};
