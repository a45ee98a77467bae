#pragma once

#include "WebAuthSession.h"

#include <QPointer>
#include <QQuickWindow>
#include <memory>

class QQmlEngine;

// The default browser sign-in: a window with a web view on the authorisation URL. The page
// gets no bridge to the app and no file access; only the expected callback scheme ends the
// session, and closing the window cancels it. The window opens through WebViews.
class BrowserWebAuthSession : public WebAuthSession
{
    Q_OBJECT
public:
    BrowserWebAuthSession(QUrl url, QString callbackScheme, Completion completion);
    ~BrowserWebAuthSession() override;

    static WebAuthSessionFactory factory();

    bool start() override;
    QQuickWindow *window() const { return m_window; }

    // Asked by the window before every navigation, with what the request itself says of its
    // frame; false blocks it. A callback ends the session only in the main frame.
    Q_INVOKABLE bool allowNavigation(const QUrl &url, bool isMainFrame);

protected:
    void close() override;

private:
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};
