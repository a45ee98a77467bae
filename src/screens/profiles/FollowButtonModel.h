#pragma once

#include "APIClient.h"
#include "AuthStore.h"
#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

// The band page's follow toggle: the member's follow state and the band's follower count,
// loaded when the button is shown, changed at once on a toggle and then set by the site's
// answer, or put back when the toggle fails. A status load and a toggle may overlap: the one
// that ends later sets the state. A reply for another band than the one shown changes nothing.
class FollowButtonModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app object for each follow button")
    // A double for QML, which has no 64-bit integer.
    Q_PROPERTY(double bandId READ bandIdValue WRITE setBandIdValue NOTIFY bandIdChanged)
    Q_PROPERTY(bool isFollowing READ isFollowing NOTIFY stateChanged)
    // "(n)" from one follower on, else empty.
    Q_PROPERTY(QString followerCountText READ followerCountText NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY signedInChanged)
public:
    FollowButtonModel(APIClient *client, AuthStore *authStore, QObject *parent = nullptr);

    qint64 bandId() const { return m_bandId; }
    // A new band loads its status when the button is shown.
    void setBandId(qint64 bandId);
    double bandIdValue() const { return double(m_bandId); }
    void setBandIdValue(double bandId) { setBandId(qint64(bandId)); }
    bool isFollowing() const { return m_isFollowing; }
    QString followerCountText() const;
    qint64 followerCount() const { return m_followerCount; }
    bool isLoading() const { return m_isLoading; }
    bool isSignedIn() const;

    // The button came on screen: the status, when the member is signed in.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void bandIdChanged();
    void stateChanged();
    void signedInChanged();
    // Every count a toggle sets: the optimistic one, then the site's or the restored one.
    void followerCountChanged(qint64 count);

private:
    QCoro::Task<void> loadStatus(qint64 bandId);
    QCoro::Task<void> sendToggle(qint64 bandId, bool wasFollowing, qint64 previousCount);
    void setState(bool following, qint64 count);

    QPointer<APIClient> m_client;
    QPointer<AuthStore> m_authStore;
    qint64 m_bandId = 0;
    bool m_shown = false;
    bool m_isFollowing = false;
    qint64 m_followerCount = 0;
    bool m_isLoading = false;
    TaskKeeper m_tasks{this};
};
