#include "BrowserWebAuthSession.h"

#include "AuthLogging.h"
#include "PictureNetworkAccess.h"
#include "WebAuthSessionError.h"
#include "WebEngineBridge.h"
#include "WebViews.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

BrowserWebAuthSession::BrowserWebAuthSession(QUrl url, QString callbackScheme, Completion completion)
    : WebAuthSession(std::move(url), std::move(callbackScheme), std::move(completion))
{}

BrowserWebAuthSession::~BrowserWebAuthSession()
{
    delete m_window.data();
}

WebAuthSessionFactory BrowserWebAuthSession::factory()
{
    return [](const QUrl &url, const QString &scheme, Completion completion) -> WebAuthSession * {
        return new BrowserWebAuthSession(url, scheme, std::move(completion));
    };
}

bool BrowserWebAuthSession::start()
{
    const QString scheme = url().scheme();
    if (scheme != u"https" && scheme != u"http")
        return false;
    WebViews::registerCallbackSchemes({callbackScheme()});
    if (!WebViews::prepare())
        return false;
    const WebEngineBridge *bridge = WebEngineBridge::load();
    m_engine = std::make_unique<QQmlEngine>();
    PictureNetworkAccessFactory::install(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Velmora/WebAuthWindow.qml")));
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("session"), QVariant::fromValue<QObject *>(this)},
         {QStringLiteral("startUrl"), url()}});
    m_window = qobject_cast<QQuickWindow *>(object);
    QObject *view = m_window ? m_window->findChild<QObject *>(QStringLiteral("webAuthView")) : nullptr;
    // The session ends in allowNavigation(), on a main-frame navigation to the callback
    // (a redirect included); the block only keeps anything else from loading it.
    if (!bridge->blockScheme(view, callbackScheme().toLatin1(), this)) {
        qCWarning(lcAuth, "Sign-in window: %s", qPrintable(component.errorString()));
        delete object;
        return false;
    }
    // Closing the window by hand cancels; close() hides it only after the session ended.
    connect(m_window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            cancel();
    });
    // Anchored on the app's active window, as a sheet would be.
    if (QWindow *anchor = QGuiApplication::focusWindow())
        m_window->setTransientParent(anchor);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    return true;
}

bool BrowserWebAuthSession::allowNavigation(const QUrl &target, bool isMainFrame)
{
    if (isFinished())
        return false;
    if (isCallback(target, callbackScheme())) {
        if (isMainFrame)
            finish(target, {});
        return false;
    }
    // Provider and site pages only: no file, data or other app's schemes.
    const QString scheme = target.scheme();
    return scheme == u"https" || scheme == u"http" || target.toString() == u"about:blank";
}

void BrowserWebAuthSession::close()
{
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
}
