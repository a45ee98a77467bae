#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class Clock;
class DocumentDatabase;
class EmbeddedHostedAuth;
class HostedAuth;
class QNetworkAccessManager;
class SecretStore;
class SecureRandom;

// The hosted authentication service and document database of this machine, configured
// once from the app's configuration resource before the session store is created.
class HostedServices : public QObject
{
    Q_OBJECT
public:
    struct Configuration
    {
        QString projectId;
        QString keychainService;
        QString databaseFile; // relative to the app's data folder
    };

    // Reads the configuration (JSON) at `path`; missing keys keep their defaults.
    static Configuration readConfiguration(const QString &path);

    // `network` reaches the identity providers; `facebookProfileURL` names Facebook's members.
    HostedServices(const Configuration &configuration, const QString &dataDir, Clock *clock,
                   QNetworkAccessManager *network, const QUrl &facebookProfileURL, QObject *parent = nullptr);
    ~HostedServices() override;

    const Configuration &configuration() const { return m_configuration; }
    HostedAuth *auth() const;
    DocumentDatabase *database() const { return m_database; }
    SecureRandom *random() const { return m_random; }

    // Reads the member's stored session; until then the session store reports it is loading.
    void restoreSession();

private:
    Configuration m_configuration;
    SecureRandom *m_random;
    SecretStore *m_secrets;
    EmbeddedHostedAuth *m_auth;
    DocumentDatabase *m_database;
};
