/*
 * Signs members in from provider credentials and keeps one session in the secret store. signIn()
 * has memberFor() derive the member, then setUser() replaces the state and tells the listeners,
 * and save() stores it; signOut() takes the same last two steps with no member. restore() reads
 * the session back and gives way to a sign-in or sign-out made meanwhile, which it notices by
 * m_generation. The coroutines may outlive the object, so after an await they check a QPointer
 * before touching its members, or touch none.
 */
#include "EmbeddedHostedAuth.h"

#include "AuthLogging.h"
#include "HostedAuthError.h"
#include "NetworkAwait.h"
#include "ReplyBody.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

const QString kMalformed = QStringLiteral("The supplied auth credential is malformed or has expired.");
const QString kProviderUnreachable = QStringLiteral("The identity provider could not be reached.");
constexpr int kProviderTimeoutMs = 30'000;

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The claims of a JSON Web Token; throws when it is not one.
QJsonObject tokenClaims(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        throw HostedAuthError(kMalformed);
    // Without the abort flag Qt skips characters outside the alphabet and decodes the rest, so a
    // damaged token would not be noticed here.
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw HostedAuthError(kMalformed);
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded);
    if (!doc.isObject())
        throw HostedAuthError(kMalformed);
    return doc.object();
}

QJsonObject toJson(const HostedAuthUser &user, const QString &token)
{
    QJsonObject o{{QStringLiteral("uid"), user.uid}, {QStringLiteral("idToken"), token}};
    // Null texts are left out and read back as null by optionalText(), while an empty but non-null
    // name stays an empty one.
    if (!user.displayName.isNull())
        o.insert(QStringLiteral("displayName"), user.displayName);
    if (!user.email.isNull())
        o.insert(QStringLiteral("email"), user.email);
    if (!user.photoURL.isEmpty())
        o.insert(QStringLiteral("photoURL"), user.photoURL.toString());
    return o;
}

QString optionalText(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

} // namespace

EmbeddedHostedAuth::EmbeddedHostedAuth(SecretStore *secrets, SecureRandom *random, Clock *clock,
                                       QObject *parent, Restore restore)
    : QObject(parent), m_secrets(secrets), m_random(random), m_clock(clock)
{
    // The zero timer lets the constructor return first, so the owner can still choose the access
    // group and add listeners before the read.
    if (restore == Restore::atOnce)
        QTimer::singleShot(0, this, [this] { restoreSession(); });
}

void EmbeddedHostedAuth::restoreSession()
{
    if (m_restoreStarted)
        return;
    m_restoreStarted = true;
    restore();
}

void EmbeddedHostedAuth::setFacebookProfileEndpoint(QNetworkAccessManager *network, const QUrl &url)
{
    m_network = network;
    m_facebookProfileURL = url;
}

QString EmbeddedHostedAuth::sessionKey() const
{
    return m_accessGroup ? QStringLiteral("session.") + *m_accessGroup : QStringLiteral("session");
}

void EmbeddedHostedAuth::useUserAccessGroup(const std::optional<QString> &group)
{
    if (group && (group->isEmpty() || group->contains(QLatin1Char('/'))))
        throw HostedAuthError(QStringLiteral("Invalid keychain access group."));
    // Only the key changes, for example to "session.team" for the group "team". The session is
    // neither moved nor read again, so the group has to be set before restore() starts.
    m_accessGroup = group;
}

HostedAuth::ListenerHandle EmbeddedHostedAuth::addStateDidChangeListener(StateListener listener)
{
    const ListenerHandle handle = m_nextHandle++;
    m_listeners.emplace(handle, std::move(listener));
    // Until the stored session is read, restore() makes the first report.
    if (m_restored) {
        // The report comes from the event loop, not from inside this call. The handle is looked up
        // only then, so a listener removed meanwhile is not called, and the state passed is the
        // one current at that time.
        QTimer::singleShot(0, this, [this, handle] {
            if (auto it = m_listeners.find(handle); it != m_listeners.end())
                it->second(m_user);
        });
    }
    return handle;
}

void EmbeddedHostedAuth::removeStateDidChangeListener(ListenerHandle handle)
{
    m_listeners.erase(handle);
}

void EmbeddedHostedAuth::notifyAll()
{
    // A listener may add or remove listeners while it runs.
    const auto listeners = m_listeners;
    for (const auto &[handle, listener] : listeners)
        if (m_listeners.count(handle))
            listener(m_user);
}

void EmbeddedHostedAuth::setUser(std::optional<HostedAuthUser> user, QString token)
{
    ++m_generation;
    m_user = std::move(user);
    m_idToken = std::move(token);
    notifyAll();
}

QCoro::Task<void> EmbeddedHostedAuth::restore()
{
    QPointer<EmbeddedHostedAuth> self(this);
    // Compared again after the read: a sign-in meanwhile moves it from 0 to 1, and the stored
    // session is then ignored.
    const quint64 generation = m_generation;
    std::optional<QByteArray> stored;
    try {
        stored = co_await m_secrets->read(sessionKey());
    } catch (...) {
        // Read as no session: the member signs in again.
        qCDebug(lcAuth, "The stored session could not be read: %s",
                qPrintable(errorDescription(std::current_exception())));
        stored.reset();
    }
    if (!self)
        co_return;
    m_restored = true;
    // A sign-in or sign-out during the read has already reported its own state.
    if (generation != m_generation)
        co_return;
    if (stored) {
        const QJsonObject o = QJsonDocument::fromJson(*stored).object();
        const QString uid = optionalText(o, QStringLiteral("uid"));
        const QString token = optionalText(o, QStringLiteral("idToken"));
        // An entry that is not JSON or lacks either value leaves no member, and the listeners are
        // told so.
        if (!uid.isEmpty() && !token.isEmpty()) {
            m_user = HostedAuthUser{uid, optionalText(o, QStringLiteral("displayName")),
                                    optionalText(o, QStringLiteral("email")),
                                    QUrl(optionalText(o, QStringLiteral("photoURL")))};
            m_idToken = token;
        }
    }
    notifyAll();
}

QCoro::Task<void> EmbeddedHostedAuth::save()
{
    try {
        // Key and contents are built before the suspension and no member is touched after it, so
        // no check that the object still lives is needed.
        if (m_user)
            co_await m_secrets->write(sessionKey(), QJsonDocument(toJson(*m_user, m_idToken)).toJson());
        else
            co_await m_secrets->remove(sessionKey());
    } catch (...) {
        qCWarning(lcAuth, "The session could not be stored (%s); the member signs in again next run",
                  qPrintable(errorDescription(std::current_exception())));
    }
}

QCoro::Task<QString> EmbeddedHostedAuth::facebookMemberId(QString accessToken)
{
    const QUrl endpoint = m_facebookProfileURL;
    if (!m_network || !endpoint.isValid() || endpoint.host().isEmpty() ||
        (endpoint.scheme() != u"https" && endpoint.scheme() != u"http"))
        throw HostedAuthError(kProviderUnreachable);
    // Built in encoded form, so the endpoint's own query is kept and a "+" in the token cannot be
    // read as a space: "v=1" and the token "a+b" give "v=1&fields=id&access_token=a%2Bb".
    QByteArray query = endpoint.query(QUrl::FullyEncoded).toLatin1();
    if (!query.isEmpty())
        query.append('&');
    query.append("fields=id&access_token=").append(QUrl::toPercentEncoding(accessToken));
    QUrl url = endpoint;
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);

    QNetworkRequest request(url);
    request.setTransferTimeout(kProviderTimeoutMs);
    // The access token stays with the provider and never reaches the disk cache.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QPointer<QNetworkReply> reply = m_network->get(request);
    ReplyBody received(reply.data(), kMaxProfileReplyBytes);
    ReplyFinished finished{reply};
    co_await finished;
    if (!reply)
        throw HostedAuthError(kProviderUnreachable);
    reply->deleteLater();
    received.take();
    if (received.tooLarge()) {
        qCWarning(lcAuth, "Facebook's profile reply went past %lld bytes and was ended there",
                  static_cast<long long>(kMaxProfileReplyBytes));
        throw HostedAuthError(kMalformed);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP status the token was never judged, so the provider is reported as
    // unreachable instead of the credential as malformed.
    if (!status.isValid())
        throw HostedAuthError(kProviderUnreachable);
    // Any other answer refuses the token (Facebook answers 400 with an error object).
    const QJsonValue id =
        QJsonDocument::fromJson(std::move(received).bytes()).object().value(QStringLiteral("id"));
    // A body that is not JSON parses to an empty object, whose id is no string, so the token is
    // refused even with status 200.
    if (status.toInt() != 200 || !id.isString() || id.toString().isEmpty())
        throw HostedAuthError(kMalformed);
    co_return id.toString();
}

QCoro::Task<HostedAuthUser> EmbeddedHostedAuth::memberFor(AuthCredential credential)
{
    QString subject;
    QJsonObject claims;
    if (credential.providerID == u"apple.com" || credential.providerID == u"google.com") {
        claims = tokenClaims(credential.idToken);
        subject = optionalText(claims, QStringLiteral("sub"));
        const QJsonValue exp = claims.value(QStringLiteral("exp"));
        // Both sides are in seconds, and the moment itself counts as expired: exp 1000 passes at
        // 999 and fails at 1000.
        if (exp.isDouble() && exp.toDouble() <= double(m_clock->now().toSecsSinceEpoch()))
            throw HostedAuthError(kMalformed);
        if (credential.providerID == u"apple.com" &&
            (credential.rawNonce.isEmpty() ||
             optionalText(claims, QStringLiteral("nonce")) != sha256Hex(credential.rawNonce)))
            throw HostedAuthError(QStringLiteral("Invalid nonce in the Apple ID token."));
        if (credential.providerID == u"google.com" && credential.accessToken.isEmpty())
            throw HostedAuthError(kMalformed);
    } else if (credential.providerID == u"facebook.com") {
        // Facebook issues a new token at every sign-in; its id for the member stays.
        if (credential.accessToken.isEmpty())
            throw HostedAuthError(kMalformed);
        // The claims stay empty on this path, so a Facebook member gets a uid but no name, email
        // or picture.
        subject = co_await facebookMemberId(credential.accessToken);
    } else {
        throw HostedAuthError(QStringLiteral("Unsupported identity provider."));
    }
    if (subject.isEmpty())
        throw HostedAuthError(kMalformed);

    // The provider is hashed along with the subject, so equal subjects at two providers stay
    // apart. Changing the inputs, the separator or the length would give returning members another
    // uid. The 28 hex digits keep 112 of the hash's 256 bits.
    HostedAuthUser user;
    // An identifier fit for a document path: no "/" and the same for the same account.
    user.uid = sha256Hex(credential.providerID + QLatin1Char('\n') + subject).left(28);
    user.displayName = optionalText(claims, QStringLiteral("name"));
    user.email = optionalText(claims, QStringLiteral("email"));
    const QUrl picture(optionalText(claims, QStringLiteral("picture")));
    if (picture.scheme() == u"https" || picture.scheme() == u"http")
        user.photoURL = picture;
    co_return user;
}

QCoro::Task<HostedAuthUser> EmbeddedHostedAuth::signIn(AuthCredential credential)
{
    QPointer<EmbeddedHostedAuth> self(this);
    HostedAuthUser user = co_await memberFor(std::move(credential));
    if (!self)
        throw CancelledError();
    // 32 bytes make 44 Base64 characters, the last a "=", so the token has 43. Each sign-in gets a
    // new one, even for the same member.
    const QString token = QString::fromLatin1(
        m_random->bytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    setUser(user, token);
    co_await save();
    if (!self)
        throw CancelledError();
    co_return user;
}

void EmbeddedHostedAuth::signOut()
{
    if (!m_user)
        return;
    setUser(std::nullopt, {});
    // Not awaited: the task starts at once and finishes by itself. With no member set, it removes
    // the stored entry.
    save();
}

QCoro::Task<QString> EmbeddedHostedAuth::idToken(HostedAuthUser user, bool forceRefresh)
{
    Q_UNUSED(forceRefresh); // the embedded token does not expire
    // Refuses a member who has signed out, or been replaced by another, since the caller obtained
    // it.
    if (!m_user || m_user->uid != user.uid)
        throw HostedAuthError(QStringLiteral("The member is no longer signed in."));
    // A copy: QCoro moves from a member handed to co_return, and every request asks again.
    co_return QString(m_idToken);
}
