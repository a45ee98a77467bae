#pragma once

#include "WebAuthSession.h"

#include <QPointer>
#include <QQuickWindow>
#include <memory>

class QQmlEngine;

// The default browser sign-in: a window with a web view on the authorisation URL. The page
// gets no bridge to the app and no file access; only the expected callback scheme ends the
// session, and closing the window cancels it. Needs QtWebEngineQuick::initialize() in main.
class BrowserWebAuthSession : public WebAuthSession
{
    Q_OBJECT
public:
    // The sign-in callback schemes; must run before QtWebEngineQuick::initialize().
    static void registerCallbackSchemes(const QStringList &schemes);

    BrowserWebAuthSession(QUrl url, QString callbackScheme, Completion completion);
    ~BrowserWebAuthSession() override;

    static WebAuthSessionFactory factory();

    bool start() override;
    QQuickWindow *window() const { return m_window; }

    // Asked by the window before every navigation; false blocks it.
    Q_INVOKABLE bool allowNavigation(const QUrl &url, bool isMainFrame);

protected:
    void close() override;

private:
    class CallbackHandler;

    std::unique_ptr<QQmlEngine> m_engine;
    CallbackHandler *m_handler = nullptr;
    QPointer<QQuickWindow> m_window;
};
