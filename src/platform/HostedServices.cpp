#include "HostedServices.h"

#include "EmbeddedHostedAuth.h"
#include "KeychainSecretStore.h"
#include "PlatformLogging.h"
#include "SecureRandom.h"
#include "SqliteDocumentDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

HostedServices::Configuration HostedServices::readConfiguration(const QString &path)
{
    Configuration c{QStringLiteral("velmora-local"), QStringLiteral("Velmora"),
                    QStringLiteral("saved-items.sqlite")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return c;
    // The app's own resource unless a test names a file: read through QFile, which knows
    // resources. It holds a few names; anything near this size is not a configuration.
    constexpr qint64 maxBytes = 64 * 1024;
    const QByteArray text = file.read(maxBytes + 1);
    if (text.size() > maxBytes) {
        qCWarning(lcPlatform, "%s is larger than 64 KiB; the defaults are used", qPrintable(path));
        return c;
    }
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    c.projectId = o.value(u"projectId").toString(c.projectId);
    c.keychainService = o.value(u"keychainService").toString(c.keychainService);
    // Only a plain file name: the configuration never points the database elsewhere.
    const QString db = QFileInfo(o.value(u"databaseFile").toString(c.databaseFile)).fileName();
    if (!db.isEmpty())
        c.databaseFile = db;
    return c;
}

HostedServices::HostedServices(const Configuration &configuration, const QString &dataDir, Clock *clock,
                               QNetworkAccessManager *network, const QUrl &facebookProfileURL,
                               QObject *parent)
    : QObject(parent), m_configuration(configuration), m_random(SecureRandom::system())
{
    QDir().mkpath(dataDir);
    // Sessions signed out while the keychain refused to remove them stay signed out; a start
    // after the keychain was seen without a session leaves the keychain alone.
    m_secrets = new KeychainSecretStore(configuration.keychainService,
                                        QDir(dataDir).filePath(QStringLiteral("keychain-removals.json")),
                                        this, QDir(dataDir).filePath(QStringLiteral("keychain-absent.json")));
    m_auth = new EmbeddedHostedAuth(m_secrets, m_random, clock, this, EmbeddedHostedAuth::Restore::onRequest);
    m_auth->setFacebookProfileEndpoint(network, facebookProfileURL);
    m_database = new SqliteDocumentDatabase(QDir(dataDir).filePath(configuration.databaseFile), clock, this);
}

HostedServices::~HostedServices() = default;

void HostedServices::restoreSession()
{
    m_auth->restoreSession();
}

HostedAuth *HostedServices::auth() const
{
    return m_auth;
}
