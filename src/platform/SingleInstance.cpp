/*
 * Passes links from a second start of the app to the first over a local socket named after the app
 * and the user id. The sender writes one link per line and ends with an empty line; the receiver
 * gathers pieces until it sees that end, then emits the list. Call forwardToRunning() before
 * listen(), because listen() takes the name over whenever it cannot bind it.
 */
#include "SingleInstance.h"

#include <QLocalSocket>
#include <QVariant>
#include <unistd.h>

namespace {
// Links are short; anything longer is not ours.
constexpr qint64 kMaxMessage = 64 * 1024;
constexpr int kMaxLinks = 16;
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_serverName(QStringLiteral("%1-%2").arg(name).arg(::getuid()))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        }
    });
}

bool SingleInstance::forwardToRunning(const QStringList &links, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // With no links this sends just the two newlines, which the receiver turns into an empty list.
    socket.write(links.join(QLatin1Char('\n')).toUtf8() + "\n\n");
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    if (m_server.listen(m_serverName))
        return true;
    // A socket left by a crashed instance: nobody answers on it, so take it over.
    QLocalServer::removeServer(m_serverName);
    return m_server.listen(m_serverName);
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    // A message may arrive in several pieces, so the part already read is kept on its own socket
    // and senders never mix.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    if (buffer.size() > kMaxMessage) {
        socket->abort();
        return;
    }
    const qsizetype end = buffer.indexOf("\n\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    QStringList links = QString::fromUtf8(buffer.left(end)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Links past the sixteenth are dropped and the earlier ones still delivered.
    links = links.mid(0, kMaxLinks);
    socket->setProperty("buffer", QByteArray());
    socket->disconnectFromServer();
    Q_EMIT linksReceived(links); // also when empty: a second start brings the window forward
}
