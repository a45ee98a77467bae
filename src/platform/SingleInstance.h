#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

// One running app per user: a second start hands its links to the first and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `name` identifies the app; the user's id is added so users never reach each other.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);

    // Hands `links` to a running instance; false when none answers.
    bool forwardToRunning(const QStringList &links, int timeoutMs = 1000);
    // Becomes the running instance.
    bool listen();

    QString serverName() const { return m_serverName; }

Q_SIGNALS:
    // Another start of the app, with the links it was given (possibly none).
    void linksReceived(const QStringList &links);

private:
    void readFrom(class QLocalSocket *socket);

    QString m_serverName;
    QLocalServer m_server;
};
