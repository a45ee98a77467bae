// The part of the app that links the web engine; loaded on first use (see WebEngineBridge.h).
#include "WebEngineBridge.h"

#include <QQuickItem>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace {

// Nothing loads from a callback scheme. Images, frames and other sub-resources reach this
// handler as well as navigations, so it never decides that a sign-in has ended: the window
// does, from its navigation requests.
class BlockingHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
    }
};

void registerSchemes(const QStringList &schemes)
{
    for (const QString &name : schemes) {
        const QByteArray latin = name.toLatin1();
        if (latin.isEmpty() || QWebEngineUrlScheme::schemeByName(latin).name() == latin)
            continue;
        QWebEngineUrlScheme scheme(latin);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

bool blockScheme(QObject *webView, const QByteArray &scheme, QObject *context)
{
    auto *profile = webView ? webView->property("profile").value<QQuickWebEngineProfile *>() : nullptr;
    if (!profile)
        return false;
    profile->removeUrlScheme(scheme);
    profile->installUrlSchemeHandler(scheme, new BlockingHandler(context));
    return true;
}

const WebEngineBridge bridge{&registerSchemes, &blockScheme};

} // namespace

extern "C" Q_DECL_EXPORT const WebEngineBridge *velmora_webengine_bridge()
{
    return &bridge;
}
