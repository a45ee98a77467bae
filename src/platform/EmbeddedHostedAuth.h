#pragma once

#include "Clock.h"
#include "HostedAuth.h"
#include "SecretStore.h"
#include "SecureRandom.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <map>

class QNetworkAccessManager;

// The hosted authentication service run inside the app, on one machine. It turns a provider
// credential into a signed-in member (ID tokens must be well-formed, unexpired and, for
// Apple, carry the hash of the raw nonce; a Facebook access token must be one that Facebook's
// profile endpoint accepts), issues its own ID token for the site, and keeps the session
// across runs in a SecretStore (the system keychain in the app).
class EmbeddedHostedAuth : public QObject, public HostedAuth
{
    Q_OBJECT
public:
    // When the stored session is read: at once, or when the owner calls restoreSession()
    // (the app does so after its first frame, since the keychain may take a while to answer).
    enum class Restore { atOnce, onRequest };

    // The most of the Facebook profile endpoint's reply that is taken; it names only the id.
    static constexpr qint64 kMaxProfileReplyBytes = 64 * 1024;

    EmbeddedHostedAuth(SecretStore *secrets, SecureRandom *random, Clock *clock, QObject *parent = nullptr,
                       Restore restore = Restore::atOnce);

    // Starts reading the stored session; later calls do nothing.
    void restoreSession();

    // Where a Facebook member's id is asked for; until set, Facebook sign-ins fail.
    void setFacebookProfileEndpoint(QNetworkAccessManager *network, const QUrl &url);

    void useUserAccessGroup(const std::optional<QString> &group) override;
    ListenerHandle addStateDidChangeListener(StateListener listener) override;
    void removeStateDidChangeListener(ListenerHandle handle) override;
    std::optional<HostedAuthUser> currentUser() const override { return m_user; }
    QCoro::Task<HostedAuthUser> signIn(AuthCredential credential) override;
    void signOut() override;
    QCoro::Task<QString> idToken(HostedAuthUser user, bool forceRefresh) override;

    bool hasRestored() const { return m_restored; }

private:
    // The member a credential stands for; throws HostedAuthError when it is not acceptable.
    QCoro::Task<HostedAuthUser> memberFor(AuthCredential credential);
    // Facebook's id of the member the access token belongs to.
    QCoro::Task<QString> facebookMemberId(QString accessToken);
    QCoro::Task<void> restore();
    QCoro::Task<void> save();
    QString sessionKey() const;
    void setUser(std::optional<HostedAuthUser> user, QString token);
    void notifyAll();

    SecretStore *m_secrets;
    SecureRandom *m_random;
    Clock *m_clock;
    QPointer<QNetworkAccessManager> m_network;
    QUrl m_facebookProfileURL;
    std::optional<QString> m_accessGroup;
    std::optional<HostedAuthUser> m_user;
    QString m_idToken;
    bool m_restoreStarted = false;
    bool m_restored = false;
    quint64 m_generation = 0; // bumped by every sign-in and sign-out
    ListenerHandle m_nextHandle = 1;
    std::map<ListenerHandle, StateListener> m_listeners;
};
