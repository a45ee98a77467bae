// The part of the app that links the web engine; loaded on first use (see WebEngineBridge.h).
#include "WebEngineBridge.h"

#include <QQuickItem>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace {

// Where a callback navigation lands: it reports the address and loads nothing.
class CallbackHandler : public QWebEngineUrlSchemeHandler
{
public:
    CallbackHandler(QObject *parent, std::function<void(const QUrl &)> onCallback)
        : QWebEngineUrlSchemeHandler(parent), m_onCallback(std::move(onCallback))
    {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        m_onCallback(url);
    }

private:
    std::function<void(const QUrl &)> m_onCallback;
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

bool routeScheme(QObject *webView, const QByteArray &scheme, QObject *context,
                 std::function<void(const QUrl &)> onCallback)
{
    auto *profile = webView ? webView->property("profile").value<QQuickWebEngineProfile *>() : nullptr;
    if (!profile)
        return false;
    profile->removeUrlScheme(scheme);
    profile->installUrlSchemeHandler(scheme, new CallbackHandler(context, std::move(onCallback)));
    return true;
}

const WebEngineBridge bridge{&registerSchemes, &routeScheme};

} // namespace

extern "C" Q_DECL_EXPORT const WebEngineBridge *velmora_webengine_bridge()
{
    return &bridge;
}
