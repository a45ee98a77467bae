#include "ReplyBody.h"

namespace {

// Without a read buffer, Qt reads the connection as fast as it delivers, whatever the main
// thread keeps up with.
constexpr qint64 kReadBufferBytes = 64 * 1024;

} // namespace

ReplyBody::ReplyBody(QNetworkReply *reply, qint64 limit) : m_reply(reply), m_limit(limit)
{
    reply->setReadBufferSize(kReadBufferBytes);
    // Qt hands the size on only to a request it has started, and it starts a request with a
    // body from the event loop: set it once more after that.
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
    m_connection = QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { take(); });
}

ReplyBody::~ReplyBody()
{
    QObject::disconnect(m_connection);
}

void ReplyBody::take()
{
    if (m_tooLarge || !m_reply || !m_reply->isOpen()) // an ended reply is closed
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available > m_limit - m_bytes.size()) {
        m_tooLarge = true;
        m_bytes = QByteArray();
        // Queued: aborting finishes the reply, which must not happen inside its own readyRead.
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
        return;
    }
    m_bytes += m_reply->read(available);
}
