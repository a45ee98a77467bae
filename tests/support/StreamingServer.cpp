/*
 * Serves the reply from a worker object on its own thread, while the public methods either call
 * into it and block or read shared state. Each connection collects its request up to the blank
 * line, then sends headers and body chunks, paced by the socket's progress or by a timer. Body
 * bytes are counted when the socket reports them written, and that wakes threads waiting for a
 * total. The port is 0 until the server has started, so start it before asking for an address.
 */
#include "StreamingServer.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <limits>
#include <memory>

// Lives on the server's thread: accepts connections, reads each request's head and streams
// the reply.
class StreamingServer::Worker : public QObject
{
public:
    Worker(StreamingServer *owner, Reply reply)
        : m_owner(owner), m_reply(std::move(reply)), m_filler(m_reply.chunkBytes, m_reply.filler)
    {}

    quint16 listen()
    {
        // Created here rather than in the constructor, so the server and its sockets belong to the
        // worker's thread.
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                accept(socket);
        });
        // Port 0 lets the system choose a free one; a returned 0 means that listening failed.
        return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0;
    }

    void resume()
    {
        // Lifts the stall for connections that come later as well.
        m_reply.stallAfter = -1;
        // Pumping may close a socket, but its entry is removed on destruction, which deleteLater
        // puts off to the event loop, so the map does not change during this loop.
        for (auto it = m_replying.cbegin(); it != m_replying.cend(); ++it)
            pump(it.key(), it.value());
    }

private:
    struct Connection
    {
        QByteArray request;
        bool replying = false;
        qint64 bodyWritten = 0; // handed to the socket
        qint64 headBytes = 0;   // of the status line and headers, not yet counted as sent
    };

    qint64 bodySize() const
    {
        // The reply's head is the start of the body, not the HTTP headers: a head of 10, filler of
        // 1000 and tail of 2 bytes give 1012. Endless filler gives -1, and the tail is then never
        // reached.
        return m_reply.fillerBytes < 0 ? -1 : m_reply.head.size() + m_reply.fillerBytes + m_reply.tail.size();
    }

    void accept(QTcpSocket *socket)
    {
        auto connection = std::make_shared<Connection>();
        {
            QMutexLocker lock(&m_owner->m_mutex);
            ++m_owner->m_open;
        }
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The connection counts as open until the socket object is destroyed, slightly after the
        // disconnect.
        QObject::connect(socket, &QObject::destroyed, this, [this, socket] {
            m_replying.remove(socket);
            QMutexLocker lock(&m_owner->m_mutex);
            --m_owner->m_open;
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, connection] {
            // One reply per connection: whatever the client sends later is read and dropped.
            if (connection->replying) {
                socket->readAll();
                return;
            }
            connection->request += socket->readAll();
            // The request head may arrive in pieces, so keep collecting until its closing blank
            // line.
            if (!connection->request.contains("\r\n\r\n"))
                return;
            connection->replying = true;
            {
                QMutexLocker lock(&m_owner->m_mutex);
                ++m_owner->m_requests;
            }
            reply(socket, connection);
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, connection](qint64 n) {
            // Headers leave first and do not count as body: with 80 header bytes outstanding, a
            // report of 100 adds 20 to the total.
            const qint64 head = std::min(n, connection->headBytes);
            connection->headBytes -= head;
            if (n > head)
                m_owner->addSent(n - head);
            // A drained socket asks for more here; with an interval set, the timer does this
            // instead.
            if (!m_reply.intervalMs)
                pump(socket, connection);
        });
    }

    void reply(QTcpSocket *socket, const std::shared_ptr<Connection> &connection)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_reply.status) +
                          " Reply\r\nContent-Type: " + m_reply.contentType + "\r\n";
        // Without a length, the client can tell the end of the body only by the connection
        // closing.
        if (bodySize() >= 0)
            head += "Content-Length: " + QByteArray::number(bodySize()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        connection->headBytes = head.size();
        m_replying.insert(socket, connection);
        socket->write(head);
        if (m_reply.intervalMs) {
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket, connection] {
                // Skips the tick while the last chunk is still waiting, so a slow client does not
                // make data pile up.
                if (socket->bytesToWrite() == 0)
                    pumpOnce(socket, connection);
            });
            timer->start(m_reply.intervalMs);
        } else {
            pump(socket, connection);
        }
    }

    // Keeps at most one chunk waiting in the socket.
    void pump(QTcpSocket *socket, const std::shared_ptr<Connection> &connection)
    {
        while (socket->bytesToWrite() < m_reply.chunkBytes && pumpOnce(socket, connection)) {
        }
    }

    // Writes the next chunk; false when there is nothing more to write now.
    bool pumpOnce(QTcpSocket *socket, const std::shared_ptr<Connection> &connection)
    {
        const qint64 size = bodySize();
        // The end is the body size or the stall point, whichever is lower. With 65536-byte chunks
        // and a stall after 100000, the writes are 65536 and 34464 bytes, then nothing until
        // resumed.
        qint64 end = size < 0 ? std::numeric_limits<qint64>::max() : size;
        if (m_reply.stallAfter >= 0)
            end = std::min(end, m_reply.stallAfter);
        const qint64 at = connection->bodyWritten;
        if (at >= end) {
            // Closes only at the true end. A stall short of it keeps the connection, and an
            // endless reply has size -1, which the position never equals. Qt still sends what is
            // buffered before closing.
            if (at == size)
                socket->disconnectFromHost();
            return false;
        }
        const qint64 want = std::min<qint64>(m_reply.chunkBytes, end - at);
        QByteArray chunk;
        chunk.reserve(want);
        const qint64 headSize = m_reply.head.size();
        const qint64 fillerEnd =
            m_reply.fillerBytes < 0 ? std::numeric_limits<qint64>::max() : headSize + m_reply.fillerBytes;
        qint64 pos = at;
        // One chunk may span head, filler and tail, so each pass copies from the part that holds
        // the current position. It cannot run past the tail, since the wanted size stops at the
        // body's end.
        while (chunk.size() < want) {
            const qint64 left = want - chunk.size();
            if (pos < headSize) {
                const qint64 n = std::min(left, headSize - pos);
                chunk += m_reply.head.mid(pos, n);
                pos += n;
            } else if (pos < fillerEnd) {
                const qint64 n = std::min({left, fillerEnd - pos, qint64(m_filler.size())});
                chunk.append(m_filler.constData(), n);
                pos += n;
            } else {
                const qint64 n = std::min(left, qint64(m_reply.tail.size()) - (pos - fillerEnd));
                chunk += m_reply.tail.mid(pos - fillerEnd, n);
                pos += n;
            }
        }
        connection->bodyWritten = pos;
        socket->write(chunk);
        return true;
    }

    StreamingServer *m_owner;
    Reply m_reply;
    QByteArray m_filler;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_replying;
};

StreamingServer::StreamingServer(Reply reply) : m_worker(new Worker(this, std::move(reply)))
{
    // The worker has no parent, as Qt does not move an object that has one to another thread.
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

StreamingServer::~StreamingServer()
{
    m_thread.quit();
    // The worker uses the mutex and counters of this object, so its thread must end before they
    // go.
    m_thread.wait();
}

bool StreamingServer::start()
{
    // Blocks until the worker has listened and the port is stored. Calling it from the worker's
    // own thread would deadlock.
    QMetaObject::invokeMethod(
        m_worker, [this] { return m_worker->listen(); }, Qt::BlockingQueuedConnection, &m_port);
    return m_port != 0;
}

QUrl StreamingServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QUrl StreamingServer::apiBaseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(m_port));
}

void StreamingServer::resume()
{
    // The worker's thread changes the stall point itself, so no lock is needed around the reply.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->resume(); }, Qt::BlockingQueuedConnection);
}

int StreamingServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

qint64 StreamingServer::bytesSent() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytesSent;
}

bool StreamingServer::hasOpenConnection() const
{
    QMutexLocker lock(&m_mutex);
    return m_open > 0;
}

bool StreamingServer::waitForBytesSent(qint64 bytes, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_bytesSent < bytes) {
        // The wait releases the mutex, so the worker can add bytes; after a timeout the total is
        // checked once more.
        if (!m_sent.wait(&m_mutex, deadline))
            return m_bytesSent >= bytes;
    }
    return true;
}

void StreamingServer::addSent(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_bytesSent += bytes;
    // Waiting threads may want different totals, so all wake and check their own.
    m_sent.wakeAll();
}
