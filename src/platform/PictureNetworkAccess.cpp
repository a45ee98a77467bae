#include "PictureNetworkAccess.h"

#include "PlatformLogging.h"

#include <QNetworkReply>
#include <QPointer>
#include <QQmlEngine>
#include <memory>

namespace {

// More than the largest piece Qt hands on at once (128 KiB here).
constexpr qint64 kRoomPastLimit = qint64(4) << 20;

// Fails as soon as the event loop runs, as Qt's own replies to a scheme it does not know do.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        open(QIODevice::ReadOnly);
        setError(ProtocolUnknownError, QStringLiteral("Only http and https addresses are loaded, not \"%1\"")
                                           .arg(request.url().scheme()));
        setFinished(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT errorOccurred(error());
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }
    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

bool isAllowedScheme(const QString &scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"qrc";
}

} // namespace

PictureNetworkAccessManager::PictureNetworkAccessManager(qint64 maxReplyBytes, QObject *parent)
    : QNetworkAccessManager(parent), m_maxReplyBytes(maxReplyBytes)
{}

QNetworkReply *PictureNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                          QIODevice *outgoingData)
{
    if (!isAllowedScheme(request.url().scheme())) {
        qCWarning(lcPlatform, "Refused to load a \"%s\" address", qPrintable(request.url().scheme()));
        auto *reply = new RefusedReply(op, request, this);
        connect(reply, &QNetworkReply::finished, this, [this, reply] { Q_EMIT finished(reply); });
        return reply;
    }
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
    bound(reply);
    return reply;
}

void PictureNetworkAccessManager::bound(QNetworkReply *reply) const
{
    const qint64 limit = m_maxReplyBytes;
    // A picture is taken whole when the reply has finished: until then the reply keeps what
    // has arrived, and reads no further from the connection once it holds this much. It takes
    // what arrives in whole pieces, and stops short of the size when the next piece does not
    // fit: the room past the limit lets it hold more than the limit, which ends it below.
    const qint64 bufferSize = limit + kRoomPastLimit;
    reply->setReadBufferSize(bufferSize);
    // Qt hands the size on only to a request it has started, and it starts a request with a
    // body from the event loop: set it once more after that.
    QMetaObject::invokeMethod(
        reply, [reply, bufferSize] { reply->setReadBufferSize(bufferSize); }, Qt::QueuedConnection);

    auto ended = std::make_shared<bool>(false);
    const auto end = [reply, ended, limit](qint64 bytes) {
        if (*ended || bytes <= limit)
            return;
        *ended = true;
        qCWarning(lcPlatform, "Ended the load of %s: more than %lld bytes",
                  qPrintable(reply->url().toString()), qlonglong(limit));
        // Queued: aborting finishes the reply, which must not happen inside one of its signals.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    // The announced size first, then what arrives: what is waiting to be read, and what has
    // arrived in all (for a reader that takes the body as it comes).
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, end] {
        bool ok = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok)
            end(announced);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, end] { end(reply->bytesAvailable()); });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [end](qint64 received, qint64) { end(received); });
}

QNetworkAccessManager *PictureNetworkAccessFactory::create(QObject *parent)
{
    return new PictureNetworkAccessManager(m_maxReplyBytes, parent);
}

void PictureNetworkAccessFactory::install(QQmlEngine *engine)
{
    static PictureNetworkAccessFactory factory;
    engine->setNetworkAccessManagerFactory(&factory);
}
