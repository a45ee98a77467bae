/*
 * Serves scripted replies over a real local HTTP server and records the requests it gets. Every
 * request runs through handle(), which logs it, asks replyFor() for an answer and then drops,
 * holds, delays or sends that answer. Routes are keyed by method and path and may carry a queue of
 * one-time replies beside a lasting reply or handler. Held replies wait in a shared list until
 * releaseHeld().
 */
#include "FakeSite.h"

#include <QDirIterator>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

// The first match wins. An absent header and an empty one look alike here; hasHeader() tells them
// apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A reply kept back. The client may drop the connection meanwhile, and the server then deletes
// the socket the responder points at: `socket` tells whether it is still there.
struct FakeSite::Held
{
    // The socket must be read before the responder is moved from. That holds because `socket` is
    // declared before `responder`.
    Held(QHttpServerResponder &&r, FakeReply f)
        : socket(r.socket()), responder(std::move(r)), reply(std::move(f))
    {}
    QPointer<QIODevice> socket;
    QHttpServerResponder responder;
    FakeReply reply;
    void send()
    {
        if (socket)
            FakeSite::send(responder, reply);
    }
};

namespace {

// The method is upper-cased but the path is compared exactly: "get" and "/api/me" give "GET
// /api/me".
QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

QByteArray methodName(const QHttpServerRequest &r)
{
    switch (r.method()) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    default:
        // Such requests can still be answered by a "*" route or the fallback.
        return "OTHER";
    }
}

} // namespace

FakeSite::FakeSite(QObject *parent) : QObject(parent), m_server(std::make_unique<QHttpServer>())
{
    // No route is registered with the server itself, so every request ends up in this handler.
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });
}

FakeSite::~FakeSite()
{
    // Replies still held are dropped unsent while the server exists.
    m_held.clear();
}

bool FakeSite::start(quint16 port)
{
    // Port 0 lets the system choose a free one. The base addresses are meaningful only after this
    // succeeds.
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QUrl FakeSite::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QUrl FakeSite::apiBaseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(m_port));
}

void FakeSite::setReply(const QByteArray &method, const QString &path, FakeReply reply)
{
    // A fixed reply and a handler replace each other, but replies already queued stay and are used
    // first.
    auto &route = m_routes[routeKey(method, path)];
    route.reply = std::move(reply);
    route.handler = nullptr;
}

void FakeSite::queueReply(const QByteArray &method, const QString &path, FakeReply reply)
{
    m_routes[routeKey(method, path)].queue.append(std::move(reply));
}

void FakeSite::setHandler(const QByteArray &method, const QString &path, Handler handler)
{
    auto &route = m_routes[routeKey(method, path)];
    route.handler = std::move(handler);
    route.reply.reset();
}

void FakeSite::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

void FakeSite::setReplyFilter(std::function<void(FakeReply &)> filter)
{
    m_replyFilter = std::move(filter);
}

void FakeSite::clearRoutes()
{
    m_routes.clear();
    m_fallback = nullptr;
}

int FakeSite::loadDirectory(const QString &dir)
{
    int count = 0;
    QDirIterator it(dir, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // With the directory "/data/site", the file "/data/site/api/me.json" becomes "/api/me":
        // the directory and the five characters of ".json" go. A directory given with a trailing
        // slash loses the leading one, which is put back.
        QString path = file.mid(dir.size());
        path.chop(5);
        if (!path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('/'));
        setReply("GET", path, FakeReply::json(f.readAll()));
        ++count;
    }
    return count;
}

QList<RecordedRequest> FakeSite::requests(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> out;
    for (const auto &r : m_requests)
        if ((method == "*" || r.method == method) && r.path == path)
            out.append(r);
    return out;
}

int FakeSite::requestCount(const QByteArray &method, const QString &path) const
{
    return int(requests(method, path).size());
}

void FakeSite::releaseHeld()
{
    // The list is emptied before sending, so a reply held from then on waits for the next call.
    auto held = std::move(m_held);
    m_held.clear();
    for (auto &h : held)
        h->send();
}

// The exact method is tried before "*", and within a route the queue comes before the handler or
// lasting reply. A route with two queued replies and nothing else answers twice; the third request
// falls through to the "*" route, the fallback and finally the 404.
FakeReply FakeSite::replyFor(const RecordedRequest &request)
{
    for (const QByteArray &method : {request.method, QByteArray("*")}) {
        auto it = m_routes.find(routeKey(method, request.path));
        if (it == m_routes.end())
            continue;
        if (!it->queue.isEmpty())
            return it->queue.takeFirst();
        if (it->handler)
            return it->handler(request);
        if (it->reply)
            return *it->reply;
    }
    if (m_fallback)
        return m_fallback(request);
    return FakeReply::json(R"({"ok":false,"error":"Not found"})", 404);
}

void FakeSite::handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    RecordedRequest r;
    r.method = methodName(request);
    r.path = request.url().path();
    r.rawQuery = request.url().query(QUrl::FullyEncoded);
    const QUrlQuery q(request.url());
    for (const auto &[k, v] : q.queryItems(QUrl::FullyDecoded))
        r.query.insert(k, v);
    r.headers = request.headers();
    r.body = request.body();
    m_requests.append(r);
    // Emitted before the reply is chosen, so a directly connected slot can still change the routes
    // for this request.
    Q_EMIT requestReceived(r);

    FakeReply reply = replyFor(r);
    if (reply.drop) {
        responder.socket()->disconnectFromHost();
        return;
    }
    // Runs before the hold and delay checks, so the filter can change those too. Dropped
    // connections do not reach it.
    if (m_replyFilter)
        m_replyFilter(reply);
    // Holding takes precedence: the delay of a held reply is ignored.
    if (reply.hold) {
        auto held = std::make_shared<Held>(std::move(responder), reply);
        m_held.push_back(held);
        return;
    }
    if (reply.delayMs > 0) {
        // Shared, because the responder can only be moved while the lambda may be copied. With
        // `this` as the timer's context, nothing is sent once the site is gone.
        auto held = std::make_shared<Held>(std::move(responder), reply);
        QTimer::singleShot(reply.delayMs, this, [held] { held->send(); });
        return;
    }
    send(responder, reply);
}

void FakeSite::send(QHttpServerResponder &responder, const FakeReply &reply)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    // JSON is assumed only when the reply names no type of its own.
    bool hasType = false;
    for (const auto &[k, v] : reply.headers) {
        hasType = hasType || k.compare("Content-Type", Qt::CaseInsensitive) == 0;
        responder.writeHeader(k, v);
    }
    if (!hasType)
        responder.writeHeader("Content-Type", "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}
