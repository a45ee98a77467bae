#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>

// One browser sign-in: shows an authorisation URL and ends when a navigation reaches the
// callback scheme. The completion runs once, on the main thread, in a later turn of the
// event loop than whatever ended the session; the session deletes itself after it.
class WebAuthSession : public QObject
{
    Q_OBJECT
public:
    // Either a callback URL or an error (a WebAuthSessionError or another AppError).
    using Completion = std::function<void(const QUrl &callback, std::exception_ptr error)>;

    WebAuthSession(QUrl url, QString callbackScheme, Completion completion);

    QUrl url() const { return m_url; }
    QString callbackScheme() const { return m_callbackScheme; }
    bool isFinished() const { return m_finished; }

    // False when the session cannot be shown; it then never completes.
    virtual bool start() = 0;
    // Ends the session with WebAuthSessionError::CanceledLogin unless it has ended already.
    void cancel();

    // True when `url` is a callback of `scheme` (schemes compare without case).
    static bool isCallback(const QUrl &url, const QString &scheme);

protected:
    void finish(const QUrl &callback, std::exception_ptr error);
    virtual void close() {}

private:
    QUrl m_url;
    QString m_callbackScheme;
    Completion m_completion;
    bool m_finished = false;
};

// Makes the session for one sign-in; the app's default opens a sign-in window.
using WebAuthSessionFactory = std::function<WebAuthSession *(const QUrl &url, const QString &callbackScheme,
                                                             WebAuthSession::Completion)>;
