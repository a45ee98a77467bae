#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <coroutine>

// Awaits the end of a reply. Unlike awaiting the reply directly, it also resumes when the
// reply is destroyed, so a coroutine never hangs on a deleted reply. Use as a named local.
struct ReplyFinished
{
    QNetworkReply *reply;
    QMetaObject::Connection finishedConnection{};
    QMetaObject::Connection destroyedConnection{};

    bool await_ready() const noexcept { return !reply || reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        auto resume = [this, h] {
            QObject::disconnect(finishedConnection);
            QObject::disconnect(destroyedConnection);
            h.resume();
        };
        finishedConnection = QObject::connect(reply, &QNetworkReply::finished, resume);
        destroyedConnection = QObject::connect(reply, &QObject::destroyed, resume);
    }
    void await_resume() const noexcept {}
};

// Connection, proxy, time-out and redirect failures: no HTTP status arrived. HTTP-level codes
// (200 and up) carry a status instead.
inline bool isTransportFailure(QNetworkReply::NetworkError e)
{
    return e != QNetworkReply::NoError && int(e) < 200;
}
