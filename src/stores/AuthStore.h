#pragma once

#include "APIClient.h"
#include "HostedAuth.h"
#include "SignInSettings.h"
#include "WebAuthSession.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>
#include <qcorotask.h>

class QNetworkAccessManager;
class SecureRandom;

// The session store: mirrors what the hosted authentication service says about the member,
// runs the browser sign-ins and yields the member's ID token to the API client.
class AuthStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant user READ userValue NOTIFY userChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY userChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString signInError READ signInError WRITE setSignInError NOTIFY signInErrorChanged)
public:
    struct Dependencies
    {
        HostedAuth *auth = nullptr;
        SignInSettings settings;
        QNetworkAccessManager *network = nullptr; // the shared one; Google's token exchange uses it
        SecureRandom *random = nullptr;
        WebAuthSessionFactory sessionFactory;
    };

    // The most of Google's token reply that is taken: its tokens fit many times over.
    static constexpr qint64 kMaxTokenReplyBytes = 64 * 1024;

    struct GoogleTokens
    {
        QString idToken;
        QString accessToken;
    };

    explicit AuthStore(Dependencies dependencies, QObject *parent = nullptr);
    ~AuthStore() override;

    const std::optional<HostedAuthUser> &user() const { return m_user; }
    QVariant userValue() const;
    bool isSignedIn() const { return m_user.has_value(); }
    bool isLoading() const { return m_isLoading; }
    // Null when there is none; written and cleared by the sidebar's sign-in buttons only.
    QString signInError() const { return m_signInError; }
    void setSignInError(const QString &text);
    const std::optional<QString> &currentNonce() const { return m_currentNonce; }
    WebAuthSession *authSession() const { return m_authSession; }

    // The member's ID token, never force-refreshed; "Not signed in" without a member.
    QCoro::Task<QString> idToken();
    // idToken() of this store, for the API client; "Not signed in" once the store is gone.
    TokenProvider tokenProvider();

    // Asks the service to sign out; failures are dropped and the listener reports the change.
    void signOut();

    QCoro::Task<void> signInWithApple();
    QCoro::Task<void> signInWithFacebook();
    QCoro::Task<void> signInWithGoogle();

    // Runs one browser session to its callback URL; starting one cancels the running one.
    QCoro::Task<QUrl> authenticateInBrowser(QUrl url, QString callbackScheme);
    QCoro::Task<GoogleTokens> exchangeGoogleCode(QString code, QString verifier, QString clientID,
                                                 QString redirectURI);

    // The schemes that end the three sign-ins with these settings.
    static QStringList callbackSchemes(const SignInSettings &settings);

    // `length` characters of the 64-character alphabet from secure random bytes.
    QString randomNonceString(int length) const;
    static QString sha256Hex(const QString &text);
    static QString pkceChallenge(const QString &verifier);

    // The authorisation URL: the endpoint with these query items in this order.
    static QUrl authorizationURL(const QUrl &endpoint, const QList<std::pair<QString, QString>> &items);
    // The first value of a query item of the callback; "Invalid credential" when missing.
    static QString callbackValue(const QUrl &callback, const QString &name);
    static void checkState(const QUrl &callback, const QString &sentState);
    // The token request body; each value is form-encoded but keeps "/" and ":".
    static QByteArray googleExchangeBody(const QString &code, const QString &verifier,
                                         const QString &clientID, const QString &redirectURI);

Q_SIGNALS:
    void userChanged();
    void isLoadingChanged();
    void signInErrorChanged();
    void authSessionChanged();

private:
    static QCoro::Task<QString> idTokenOf(QPointer<AuthStore> store);
    void applyReport(const std::optional<HostedAuthUser> &user);
    void setAuthSession(WebAuthSession *session, quint64 serial);

    HostedAuth *m_auth;
    SignInSettings m_settings;
    QPointer<QNetworkAccessManager> m_network;
    SecureRandom *m_random;
    WebAuthSessionFactory m_sessionFactory;

    std::optional<HostedAuthUser> m_user;
    bool m_isLoading = true;
    QString m_signInError;
    std::optional<HostedAuth::ListenerHandle> m_handle;
    std::optional<QString> m_currentNonce;
    QPointer<WebAuthSession> m_authSession;
    quint64 m_authSessionSerial = 0; // which session m_authSession holds (0: none)
    quint64 m_nextSessionSerial = 1;
};
