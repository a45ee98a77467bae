/*
 * Ends a sign-in by callback or error: the first finish() closes the session and queues the
 * completion, and later calls do nothing.
 */
#include "WebAuthSession.h"

#include "WebAuthSessionError.h"

#include <QTimer>

WebAuthSession::WebAuthSession(QUrl url, QString callbackScheme, Completion completion)
    : m_url(std::move(url)), m_callbackScheme(std::move(callbackScheme)), m_completion(std::move(completion))
{}

void WebAuthSession::cancel()
{
    finish({}, std::make_exception_ptr(WebAuthSessionError(WebAuthSessionError::CanceledLogin)));
}

bool WebAuthSession::isCallback(const QUrl &url, const QString &scheme)
{
    return !scheme.isEmpty() && url.scheme().compare(scheme, Qt::CaseInsensitive) == 0;
}

void WebAuthSession::finish(const QUrl &callback, std::exception_ptr error)
{
    if (m_finished)
        return;
    // Set before close(), so that a finish() or cancel() reached from inside close() returns at
    // once.
    m_finished = true;
    close();
    // Never resume the waiting sign-in from inside whoever ended the session.
    QTimer::singleShot(0, this, [this, callback, error] {
        // Runs only while the session exists: destroying it before this turn drops the completion.
        Completion completion = std::move(m_completion);
        m_completion = nullptr;
        deleteLater();
        if (completion)
            completion(callback, error);
    });
}
