#pragma once

#include <QByteArray>
#include <QMutex>
#include <QThread>
#include <QUrl>
#include <QWaitCondition>

// A loopback HTTP server that answers every request with one streamed reply: a head, filler
// bytes, a tail. It writes as the connection drains and never holds more than a chunk, so it
// can send without end in little memory. It runs on a thread of its own and keeps sending while
// the client's thread is busy: what it has sent tells how much the client took off the line.
class StreamingServer
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray head{};
        qint64 fillerBytes = -1; // -1: no end, the reply is delimited by the connection
        char filler = ' ';
        QByteArray tail{};
        qint64 stallAfter = -1; // stop sending after this many body bytes, keeping the connection
        int intervalMs = 0;     // a pause before each chunk: a slow but steady sender
        int chunkBytes = 64 * 1024;
    };

    explicit StreamingServer(Reply reply);
    ~StreamingServer();
    StreamingServer(const StreamingServer &) = delete;
    StreamingServer &operator=(const StreamingServer &) = delete;

    // Listens on 127.0.0.1, on a free port. Returns false when it cannot.
    bool start();
    quint16 port() const { return m_port; }
    QUrl baseUrl() const;    // http://127.0.0.1:PORT
    QUrl apiBaseUrl() const; // http://127.0.0.1:PORT/api/

    int requestCount() const;
    // Body bytes the connections have taken so far, over all requests.
    qint64 bytesSent() const;
    // Blocks the calling thread until `bytes` body bytes have been sent or `timeoutMs` has passed;
    // returns whether they were.
    bool waitForBytesSent(qint64 bytes, int timeoutMs) const;
    // Whether a connection is still open (the client has not closed it).
    bool hasOpenConnection() const;
    // Sends the rest of a stalled reply.
    void resume();

private:
    class Worker;
    friend class Worker;
    void addSent(qint64 bytes);

    QThread m_thread;
    Worker *m_worker = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_sent;
    qint64 m_bytesSent = 0;
    int m_requests = 0;
    int m_open = 0;
};
