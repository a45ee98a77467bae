/*
 * Keeps the signed-in member in step with the hosted service and runs three browser sign-ins. Each
 * sign-in makes a random state, builds a provider URL, waits in authenticateInBrowser for the
 * callback, checks the state and hands a credential to the service; Google adds a code-for-token
 * exchange in between. None of them sets the member: that happens only in applyReport, fed by the
 * service's listener. The sign-ins share one browser session slot, guarded by a serial number.
 * Coroutines hold a QPointer to the store and test it after a wait before they touch members
 * again.
 */
#include "AuthStore.h"

#include "APIError.h"
#include "AppError.h"
#include "AuthError.h"
#include "AuthLogging.h"
#include "JsonReader.h"
#include "NetworkAwait.h"
#include "ReplyBody.h"
#include "SecureRandom.h"
#include "WebAuthSessionError.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <coroutine>

namespace {

// 10 digits, 25 capitals (no "W"), 26 small letters and 3 signs make 64. URL encoding leaves all
// of them as they are, so a nonce, state or verifier looks the same in a query as in memory.
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
// The terminating zero is taken off the size. 256 byte values over 64 characters give each
// character exactly 4 of them; another length could favour some characters.
static_assert(sizeof(kAlphabet) - 1 == 64, "each random byte maps onto the alphabet evenly");

const QString kAppleScheme = QStringLiteral("velmora-auth");

// The browser session's one result, and the sign-in suspended on it.
struct BrowserWait
{
    bool done = false;
    QUrl callback;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    // Only the first result counts; later calls are ignored. The result is stored before the
    // resume because the sign-in runs on inside h.resume() and reads it at once. The handle is
    // swapped for null first, so it cannot be resumed twice.
    void complete(const QUrl &url, std::exception_ptr e)
    {
        if (done)
            return;
        done = true;
        callback = url;
        error = e;
        if (auto h = std::exchange(waiter, {}))
            h.resume();
    }
};

// Suspends a coroutine until BrowserWait is complete. If the result came before the wait began,
// for instance during start(), await_ready is true and the coroutine goes on without suspending.
// The shared pointer keeps the result alive for both sides.
struct BrowserWaitAwaiter
{
    std::shared_ptr<BrowserWait> wait;
    bool await_ready() const noexcept { return wait->done; }
    void await_suspend(std::coroutine_handle<> h) { wait->waiter = h; }
    void await_resume() const noexcept {}
};

bool isWebURL(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https" || url.scheme() == u"http");
}

// A URL scheme as RFC 3986 allows it: a letter, then letters, digits, "+", "-" or ".".
bool isScheme(const QString &text)
{
    // isLetter also accepts letters beyond ASCII, such as "é", hence the extra limit of 127.
    // "fb123" passes, "1fb" does not.
    if (text.isEmpty() || !text.front().isLetter() || text.front().unicode() > 127)
        return false;
    for (QChar c : text)
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return false;
    return true;
}

QString requiredSetting(const QString &value)
{
    if (value.isEmpty())
        throw AuthError::invalidCredential();
    return value;
}

QString siteRedirect(const SignInSettings &settings, const char *path)
{
    const QUrl &site = settings.siteBaseURL;
    if (!isWebURL(site))
        throw AuthError::invalidCredential();
    return site.toString() + QLatin1String(path);
}

} // namespace

AuthStore::AuthStore(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_auth(dependencies.auth), m_settings(std::move(dependencies.settings)),
      m_network(dependencies.network),
      m_random(dependencies.random ? dependencies.random : SecureRandom::system()),
      m_sessionFactory(std::move(dependencies.sessionFactory))
{
    Q_ASSERT(m_auth);
    try {
        m_auth->useUserAccessGroup(std::nullopt);
    } catch (...) {
        // The service then keeps the session wherever it can.
        qCDebug(lcAuth, "No shared session storage: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    // The listener holds a QPointer, not a bare this, so a report that arrives after the store is
    // destroyed is dropped. The timer's context object does the same for a report already queued.
    QPointer<AuthStore> self(this);
    m_handle = m_auth->addStateDidChangeListener([self](const std::optional<HostedAuthUser> &user) {
        if (!self)
            return;
        // Applied in a later turn of the event loop, never inside the service's callback.
        QTimer::singleShot(0, self.data(), [self, user] {
            if (self)
                self->applyReport(user);
        });
    });
}

AuthStore::~AuthStore()
{
    if (m_handle)
        m_auth->removeStateDidChangeListener(*m_handle);
    if (m_authSession)
        m_authSession->cancel();
}

// The member is set before the loading flag falls, so whoever sees isLoading false can rely on
// user. A first report of "no member" equals the initial state: userChanged stays silent, but
// loading still ends.
void AuthStore::applyReport(const std::optional<HostedAuthUser> &user)
{
    // A slot on userChanged may destroy the store, so self is tested before the flag is touched.
    QPointer<AuthStore> self(this);
    if (m_user != user) {
        m_user = user;
        Q_EMIT userChanged();
    }
    // Observers of the flag already see the new member.
    if (self && m_isLoading) {
        m_isLoading = false;
        Q_EMIT isLoadingChanged();
    }
}

QVariant AuthStore::userValue() const
{
    return m_user ? QVariant::fromValue(*m_user) : QVariant();
}

void AuthStore::setSignInError(const QString &text)
{
    // QString treats null and empty as equal, yet here null means "no error". Comparing isNull as
    // well lets a change between the two get through.
    if (text == m_signInError && text.isNull() == m_signInError.isNull())
        return;
    m_signInError = text;
    Q_EMIT signInErrorChanged();
}

QCoro::Task<QString> AuthStore::idToken()
{
    if (!m_user)
        throw AuthError::notSignedIn();
    HostedAuth *auth = m_auth;
    co_return co_await auth->idToken(*m_user, false);
}

// A static coroutine with the pointer as a parameter, which is copied into its frame. It therefore
// stays valid even if the provider function that started it is destroyed during the wait.
QCoro::Task<QString> AuthStore::idTokenOf(QPointer<AuthStore> store)
{
    if (!store)
        throw AuthError::notSignedIn();
    co_return co_await store->idToken();
}

TokenProvider AuthStore::tokenProvider()
{
    return [store = QPointer<AuthStore>(this)] { return idTokenOf(store); };
}

void AuthStore::signOut()
{
    try {
        m_auth->signOut();
    } catch (...) {
        // Dropped: the member stays signed in and the listener reports nothing new.
        qCDebug(lcAuth, "Sign-out failed: %s", qPrintable(errorDescription(std::current_exception())));
    }
}

QStringList AuthStore::callbackSchemes(const SignInSettings &settings)
{
    QStringList schemes{kAppleScheme};
    // The empty test is needed because "fb" alone would pass as a scheme. With the app ID "123"
    // the entry is "fb123", the same text signInWithFacebook waits for.
    if (const QString appID = settings.facebookAppID;
        !appID.isEmpty() && isScheme(QStringLiteral("fb") + appID))
        schemes << QStringLiteral("fb") + appID;
    // An empty or malformed value fails isScheme and is left out; signInWithGoogle refuses it by
    // the same test.
    if (const QString google = settings.googleReversedClientID; isScheme(google))
        schemes << google;
    return schemes;
}

QString AuthStore::randomNonceString(int length) const
{
    const QByteArray bytes = m_random->bytes(length);
    // A short result is an error, so a nonce never comes out with fewer characters than asked for.
    if (bytes.size() != length)
        throw SecureRandomError();
    QString out;
    out.reserve(length);
    // The cast to quint8 matters where char is signed: a negative remainder would index before the
    // alphabet. Byte 255 gives 255 % 64 = 63, the last character "_"; byte 64 gives 0, the
    // character "0".
    for (char b : bytes)
        out.append(QLatin1Char(kAlphabet[quint8(b) % 64]));
    return out;
}

QString AuthStore::sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The 32 digest bytes make 44 base64 characters, the last of them "="; without it 43 remain. The
// URL alphabet puts "-" and "_" in place of "+" and "/", as the S256 method requires.
QString AuthStore::pkceChallenge(const QString &verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl AuthStore::authorizationURL(const QUrl &endpoint, const QList<std::pair<QString, QString>> &items)
{
    // An unset endpoint fails here as well, since it has no host.
    if (!isWebURL(endpoint) || endpoint.hasFragment())
        throw AuthError::invalidCredential();
    QByteArray query = endpoint.query(QUrl::FullyEncoded).toLatin1();
    for (const auto &[name, value] : items) {
        if (!query.isEmpty())
            query.append('&');
        query.append(QUrl::toPercentEncoding(name)).append('=').append(QUrl::toPercentEncoding(value));
    }
    QUrl url = endpoint;
    // The text is already percent-encoded. Strict mode takes it as it stands, where the tolerant
    // mode would try to correct it.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    if (!url.isValid())
        throw AuthError::invalidCredential();
    return url;
}

QString AuthStore::callbackValue(const QUrl &callback, const QString &name)
{
    if (!callback.isValid() || !callback.hasQuery())
        throw AuthError::invalidCredential();
    // Read by hand: an item without "=" has no value, and "+" is not a blank here.
    const QString query = callback.query(QUrl::FullyEncoded);
    for (const QStringView item : QStringView(query).split(u'&')) {
        const qsizetype eq = item.indexOf(u'=');
        const QStringView rawName = eq < 0 ? item : item.left(eq);
        if (QUrl::fromPercentEncoding(rawName.toLatin1()) != name)
            continue;
        if (eq < 0)
            throw AuthError::invalidCredential();
        return QUrl::fromPercentEncoding(item.mid(eq + 1).toLatin1());
    }
    throw AuthError::invalidCredential();
}

// Ties the callback to the sign-in that sent this state. A callback without a state fails too,
// because callbackValue throws. The sign-ins call this before any credential or code is passed on.
void AuthStore::checkState(const QUrl &callback, const QString &sentState)
{
    if (callbackValue(callback, QStringLiteral("state")) != sentState)
        throw AuthError::invalidCredential();
}

QByteArray AuthStore::googleExchangeBody(const QString &code, const QString &verifier,
                                         const QString &clientID, const QString &redirectURI)
{
    const auto field = [](const char *name, const QString &value) {
        // "&", "=" and "+" inside a value are escaped, so it cannot split the body or turn into a
        // blank: "4/a+b" becomes "4/a%2Bb".
        return QByteArray(name) + '=' + QUrl::toPercentEncoding(value, "/:");
    };
    return "grant_type=authorization_code&" + field("code", code) + '&' + field("client_id", clientID) + '&' +
           field("redirect_uri", redirectURI) + '&' + field("code_verifier", verifier);
}

// Session and serial change together before the signal, so observers never see one without the
// other. Serials start at 1, so 0 matches no session.
void AuthStore::setAuthSession(WebAuthSession *session, quint64 serial)
{
    m_authSession = session;
    m_authSessionSerial = serial;
    Q_EMIT authSessionChanged();
}

QCoro::Task<QUrl> AuthStore::authenticateInBrowser(QUrl url, QString callbackScheme)
{
    QPointer<AuthStore> self(this);
    if (m_authSession) {
        // The slot is emptied before cancel(), so anything that runs during the cancellation no
        // longer finds the old session there.
        WebAuthSession *running = m_authSession;
        setAuthSession(nullptr, 0);
        running->cancel();
    }

    auto wait = std::make_shared<BrowserWait>();
    const quint64 serial = m_nextSessionSerial++;
    auto completion = [self, wait, serial](const QUrl &callback, std::exception_ptr error) {
        // Cleared after the sign-in has resumed, and only if no newer session took the slot.
        if (self) {
            // The serial protects a successor: if session 2 has replaced session 1, the timer of
            // session 1 finds 2 in the slot and leaves it alone.
            QTimer::singleShot(0, self.data(), [self, serial] {
                if (self && self->m_authSessionSerial == serial)
                    self->setAuthSession(nullptr, 0);
            });
        }
        wait->complete(callback, error);
    };
    WebAuthSession *session = m_sessionFactory ? m_sessionFactory(url, callbackScheme, completion) : nullptr;
    if (!session)
        throw WebAuthSessionError(WebAuthSessionError::CannotStart);
    // Published before start(), so observers of authSession already know the session when it
    // begins.
    setAuthSession(session, serial);
    if (!session->start()) {
        // The slot is emptied and the change announced before the delete, so observers can let go
        // of the pointer while it is still valid.
        setAuthSession(nullptr, 0);
        delete session;
        throw WebAuthSessionError(WebAuthSessionError::CannotStart);
    }

    BrowserWaitAwaiter awaiter{wait};
    co_await awaiter;
    if (wait->error) {
        // Rethrown to look at its type: a login the member cancelled becomes CancelledError, so
        // callers can tell it from a failure. Other errors pass through unchanged.
        try {
            std::rethrow_exception(wait->error);
        } catch (const WebAuthSessionError &e) {
            if (e.code() == WebAuthSessionError::CanceledLogin)
                throw CancelledError();
            throw;
        }
    }
    if (!self)
        throw CancelledError();
    if (wait->callback.isEmpty())
        throw AuthError::invalidCredential();
    co_return QUrl(wait->callback);
}

// Trades the authorization code and its verifier for Google's two tokens. No member is used after
// the wait, so the exchange can finish even if the store is destroyed meanwhile; the caller tests
// for that.
QCoro::Task<AuthStore::GoogleTokens> AuthStore::exchangeGoogleCode(QString code, QString verifier,
                                                                   QString clientID, QString redirectURI)
{
    const QUrl endpoint = m_settings.googleTokenURL;
    // The network manager is held by a QPointer, so this also catches one that has been destroyed.
    if (!isWebURL(endpoint) || !m_network)
        throw AuthError::invalidCredential();
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    // In milliseconds. A transfer that stalls for 60 s is aborted by Qt and ends below as a
    // TransportError.
    request.setTransferTimeout(60'000);
    QPointer<QNetworkReply> reply =
        m_network->post(request, googleExchangeBody(code, verifier, clientID, redirectURI));
    ReplyBody received(reply.data(), kMaxTokenReplyBytes);
    ReplyFinished finished{reply};
    co_await finished;
    // The reply can be destroyed during the wait, for instance together with its manager, and then
    // there is nothing left to read.
    if (!reply)
        throw TransportError(QNetworkReply::OperationCanceledError,
                             QStringLiteral("The request was cancelled."));
    reply->deleteLater();
    received.take();
    // Ended here, so the reply reports a cancelled transfer; no usable tokens came.
    if (received.tooLarge()) {
        qCWarning(lcAuth, "Google's token reply went past %lld bytes and was ended there",
                  static_cast<long long>(kMaxTokenReplyBytes));
        throw AuthError::invalidCredential();
    }
    // Any HTTP status will do: its body decides.
    const QNetworkReply::NetworkError error = reply->error();
    // Qt numbers connection and proxy errors below 200 and HTTP-level ones above. A timeout (5)
    // throws here; a 404 (203) goes on to the body.
    if (error != QNetworkReply::NoError && int(error) < 200)
        throw TransportError(error, reply->errorString());

    const QJsonValue body = parseJsonBody(std::move(received).bytes());
    const QJsonObject o = body.toObject();
    const QJsonValue idToken = o.value(QStringLiteral("id_token"));
    const QJsonValue accessToken = o.value(QStringLiteral("access_token"));
    // A body that is no object, or an error object such as {"error": "..."}, has neither token and
    // ends here too.
    if (!idToken.isString() || !accessToken.isString())
        throw AuthError::invalidCredential();
    co_return GoogleTokens{idToken.toString(), accessToken.toString()};
}

// Only the SHA-256 of the nonce goes into the URL. The raw nonce stays in m_currentNonce and
// reaches the service with the ID token, which lets the two be matched.
QCoro::Task<void> AuthStore::signInWithApple()
{
    QPointer<AuthStore> self(this);
    HostedAuth *auth = m_auth;
    const QString nonce = randomNonceString(32);
    m_currentNonce = nonce;
    const QString hashedNonce = sha256Hex(nonce);
    const QString state = randomNonceString(32);
    const QUrl url = authorizationURL(
        m_settings.appleAuthorizeURL,
        {{QStringLiteral("client_id"), requiredSetting(m_settings.appleServicesID)},
         {QStringLiteral("redirect_uri"), siteRedirect(m_settings, "/auth/apple-callback-mac.php")},
         {QStringLiteral("response_type"), QStringLiteral("code id_token")},
         {QStringLiteral("response_mode"), QStringLiteral("form_post")},
         {QStringLiteral("scope"), QStringLiteral("name email")},
         {QStringLiteral("nonce"), hashedNonce},
         {QStringLiteral("state"), state}});

    const QUrl callback = co_await authenticateInBrowser(url, kAppleScheme);
    if (!self)
        throw CancelledError();
    const QString idToken = callbackValue(callback, QStringLiteral("id_token"));
    checkState(callback, state);
    if (!m_currentNonce)
        throw AuthError::invalidCredential();
    co_await auth->signIn(AuthCredential::apple(idToken, *m_currentNonce));
}

QCoro::Task<void> AuthStore::signInWithFacebook()
{
    QPointer<AuthStore> self(this);
    HostedAuth *auth = m_auth;
    const QString state = randomNonceString(32);
    const QString appID = requiredSetting(m_settings.facebookAppID);
    const QString scheme = QStringLiteral("fb") + appID;
    // Checked before the browser opens, since a callback with a malformed scheme could not be
    // recognised.
    if (!isScheme(scheme))
        throw AuthError::invalidCredential();
    const QUrl url = authorizationURL(
        m_settings.facebookAuthorizeURL,
        {{QStringLiteral("client_id"), appID},
         {QStringLiteral("redirect_uri"), siteRedirect(m_settings, "/auth/facebook-callback.php")},
         {QStringLiteral("scope"), QStringLiteral("email,public_profile")},
         {QStringLiteral("response_type"), QStringLiteral("token")},
         {QStringLiteral("state"), state},
         {QStringLiteral("display"), QStringLiteral("popup")}});

    const QUrl callback = co_await authenticateInBrowser(url, scheme);
    if (!self)
        throw CancelledError();
    const QString accessToken = callbackValue(callback, QStringLiteral("access_token"));
    checkState(callback, state);
    co_await auth->signIn(AuthCredential::facebook(accessToken));
}

QCoro::Task<void> AuthStore::signInWithGoogle()
{
    QPointer<AuthStore> self(this);
    HostedAuth *auth = m_auth;
    const QString state = randomNonceString(32);
    // The verifier stays in this coroutine until the exchange; the browser sees only its hash. Its
    // 64 characters lie within the 43 to 128 that PKCE allows.
    const QString verifier = randomNonceString(64);
    const QString challenge = pkceChallenge(verifier);
    const QString clientID = requiredSetting(m_settings.googleClientID);
    const QString reversedClientID = m_settings.googleReversedClientID;
    if (!isScheme(reversedClientID))
        throw AuthError::invalidCredential();
    // The same string goes into the authorization URL and the token request, because OAuth
    // requires both to match.
    const QString redirectURI = reversedClientID + QStringLiteral(":/oauth2callback");
    const QUrl url = authorizationURL(m_settings.googleAuthorizeURL,
                                      {{QStringLiteral("client_id"), clientID},
                                       {QStringLiteral("redirect_uri"), redirectURI},
                                       {QStringLiteral("response_type"), QStringLiteral("code")},
                                       {QStringLiteral("scope"), QStringLiteral("openid email profile")},
                                       {QStringLiteral("state"), state},
                                       {QStringLiteral("code_challenge"), challenge},
                                       {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}});

    const QUrl callback = co_await authenticateInBrowser(url, reversedClientID);
    if (!self)
        throw CancelledError();
    const QString code = callbackValue(callback, QStringLiteral("code"));
    checkState(callback, state);
    const GoogleTokens tokens = co_await exchangeGoogleCode(code, verifier, clientID, redirectURI);
    // The exchange may outlive the store; without this test a sign-in would still go ahead for a
    // store that is gone.
    if (!self)
        throw CancelledError();
    co_await auth->signIn(AuthCredential::google(tokens.idToken, tokens.accessToken));
}
