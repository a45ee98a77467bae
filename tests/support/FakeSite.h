#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

// One request as the fake site received it.
struct RecordedRequest
{
    QByteArray method;
    QString path;                 // "/api/videos.php"
    QString rawQuery;             // as sent, percent-encoded
    QMap<QString, QString> query; // decoded pairs, sorted by name
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const; // case-insensitive; null when missing
    bool hasHeader(const QByteArray &name) const;
};

// A canned reply: any status, headers, body, optionally delayed, held until released or
// dropped (the connection closes after the request has been read, with no reply).
struct FakeReply
{
    int status = 200;
    QByteArray body{};
    QList<QPair<QByteArray, QByteArray>> headers{};
    int delayMs = 0;
    bool hold = false;
    bool drop = false; // close the connection without replying

    static FakeReply json(QByteArray body, int status = 200)
    {
        return FakeReply{status, std::move(body), {}};
    }
    FakeReply &withHeader(QByteArray name, QByteArray value)
    {
        headers.append({std::move(name), std::move(value)});
        return *this;
    }
    FakeReply &held()
    {
        hold = true;
        return *this;
    }
    FakeReply &dropped()
    {
        drop = true;
        return *this;
    }
};

// A loopback HTTP server that plays the site: canned replies per method and path, a log of
// every request, and fault injection. Method "*" matches any method.
class FakeSite : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    explicit FakeSite(QObject *parent = nullptr);
    ~FakeSite() override;

    // Listens on 127.0.0.1 (port 0 picks a free one). Returns false when it cannot.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QUrl baseUrl() const;    // http://127.0.0.1:PORT
    QUrl apiBaseUrl() const; // http://127.0.0.1:PORT/api/

    void setReply(const QByteArray &method, const QString &path, FakeReply reply);
    // One-shot replies, used in order before the lasting one.
    void queueReply(const QByteArray &method, const QString &path, FakeReply reply);
    void setHandler(const QByteArray &method, const QString &path, Handler handler);
    // Answers every request that nothing else answers (default: 404 with a JSON error).
    void setFallback(Handler handler);
    // Rewrites every reply, however it was made, just before it is sent.
    void setReplyFilter(std::function<void(FakeReply &)> filter);
    void clearRoutes();

    // Serves every "*.json" file below `dir` as GET of the same path without ".json"
    // (dir/api/videos.php.json answers GET /api/videos.php).
    int loadDirectory(const QString &dir);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const;
    int requestCount(const QByteArray &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    int heldCount() const { return int(m_held.size()); }
    void releaseHeld();

Q_SIGNALS:
    void requestReceived(const RecordedRequest &request);

private:
    struct Route
    {
        QList<FakeReply> queue;
        std::optional<FakeReply> reply;
        Handler handler;
    };
    struct Held;

    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    FakeReply replyFor(const RecordedRequest &request);
    static void send(QHttpServerResponder &responder, const FakeReply &reply);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QHash<QString, Route> m_routes; // "METHOD path"
    Handler m_fallback;
    std::function<void(FakeReply &)> m_replyFilter;
    QList<RecordedRequest> m_requests;
    std::vector<std::shared_ptr<Held>> m_held;
};
