#include "EmbeddedHostedAuth.h"

#include "HostedAuthError.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

const QString kMalformed = QStringLiteral("The supplied auth credential is malformed or has expired.");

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

QString EmbeddedHostedAuth::sessionKey() const
{
    return m_accessGroup ? QStringLiteral("session.") + *m_accessGroup : QStringLiteral("session");
}

void EmbeddedHostedAuth::useUserAccessGroup(const std::optional<QString> &group)
{
    if (group && (group->isEmpty() || group->contains(QLatin1Char('/'))))
        throw HostedAuthError(QStringLiteral("Invalid keychain access group."));
    m_accessGroup = group;
}

HostedAuth::ListenerHandle EmbeddedHostedAuth::addStateDidChangeListener(StateListener listener)
{
    const ListenerHandle handle = m_nextHandle++;
    m_listeners.emplace(handle, std::move(listener));
    // Until the stored session is read, restore() makes the first report.
    if (m_restored) {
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
    const quint64 generation = m_generation;
    std::optional<QByteArray> stored;
    try {
        stored = co_await m_secrets->read(sessionKey());
    } catch (...) {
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
        if (m_user)
            co_await m_secrets->write(sessionKey(), QJsonDocument(toJson(*m_user, m_idToken)).toJson());
        else
            co_await m_secrets->remove(sessionKey());
    } catch (...) {
        qWarning("The session could not be stored; the member signs in again next run");
    }
}

HostedAuthUser EmbeddedHostedAuth::memberFor(const AuthCredential &credential) const
{
    QString subject;
    QJsonObject claims;
    if (credential.providerID == u"apple.com" || credential.providerID == u"google.com") {
        claims = tokenClaims(credential.idToken);
        subject = optionalText(claims, QStringLiteral("sub"));
        const QJsonValue exp = claims.value(QStringLiteral("exp"));
        if (exp.isDouble() && exp.toDouble() <= double(m_clock->now().toSecsSinceEpoch()))
            throw HostedAuthError(kMalformed);
        if (credential.providerID == u"apple.com" &&
            (credential.rawNonce.isEmpty() ||
             optionalText(claims, QStringLiteral("nonce")) != sha256Hex(credential.rawNonce)))
            throw HostedAuthError(QStringLiteral("Invalid nonce in the Apple ID token."));
        if (credential.providerID == u"google.com" && credential.accessToken.isEmpty())
            throw HostedAuthError(kMalformed);
    } else if (credential.providerID == u"facebook.com") {
        // Without the provider's user API, the token itself names the member.
        if (credential.accessToken.isEmpty())
            throw HostedAuthError(kMalformed);
        subject = sha256Hex(credential.accessToken);
    } else {
        throw HostedAuthError(QStringLiteral("Unsupported identity provider."));
    }
    if (subject.isEmpty())
        throw HostedAuthError(kMalformed);

    HostedAuthUser user;
    // An identifier fit for a document path: no "/" and the same for the same account.
    user.uid = sha256Hex(credential.providerID + QLatin1Char('\n') + subject).left(28);
    user.displayName = optionalText(claims, QStringLiteral("name"));
    user.email = optionalText(claims, QStringLiteral("email"));
    const QUrl picture(optionalText(claims, QStringLiteral("picture")));
    if (picture.scheme() == u"https" || picture.scheme() == u"http")
        user.photoURL = picture;
    return user;
}

QCoro::Task<HostedAuthUser> EmbeddedHostedAuth::signIn(AuthCredential credential)
{
    QPointer<EmbeddedHostedAuth> self(this);
    HostedAuthUser user = memberFor(credential);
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
    save();
}

QCoro::Task<QString> EmbeddedHostedAuth::idToken(HostedAuthUser user, bool forceRefresh)
{
    Q_UNUSED(forceRefresh); // the embedded token does not expire
    if (!m_user || m_user->uid != user.uid)
        throw HostedAuthError(QStringLiteral("The member is no longer signed in."));
    // A copy: QCoro moves from a member handed to co_return, and every request asks again.
    co_return QString(m_idToken);
}
