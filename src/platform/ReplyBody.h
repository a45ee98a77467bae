#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>

// Takes a reply's body as it arrives, up to a limit; past it, nothing more is taken and the
// transfer is ended. Qt then holds at most a small read buffer of what has arrived and is not
// yet taken, so memory stays near the body itself, whatever the server sends.
// Construct it right after the request is sent, after the reply's holder (so that it lets go
// of the reply first), and call take() once more when the reply has finished.
class ReplyBody
{
public:
    ReplyBody(QNetworkReply *reply, qint64 limit);
    ~ReplyBody();
    ReplyBody(const ReplyBody &) = delete;
    ReplyBody &operator=(const ReplyBody &) = delete;

    void take();
    // The body went past the limit, and the transfer was ended there.
    bool tooLarge() const { return m_tooLarge; }
    QByteArray bytes() && { return std::move(m_bytes); }

private:
    QPointer<QNetworkReply> m_reply;
    qint64 m_limit;
    QByteArray m_bytes;
    bool m_tooLarge = false;
    QMetaObject::Connection m_connection;
};
