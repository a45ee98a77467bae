/*
 * Gathers callback schemes in one process-wide list, hands that list to the web engine the first
 * time it loads, and judges which addresses a view may follow. Schemes registered after the first
 * successful prepare() join the list but no longer reach the engine.
 */
#include "WebViews.h"

#include "WebEngineBridge.h"

namespace {

QStringList &knownCallbackSchemes()
{
    static QStringList schemes;
    return schemes;
}

} // namespace

void WebViews::registerCallbackSchemes(const QStringList &schemes)
{
    for (const QString &scheme : schemes) {
        if (!scheme.isEmpty() && !knownCallbackSchemes().contains(scheme))
            knownCallbackSchemes().append(scheme);
    }
}

bool WebViews::prepare()
{
    const WebEngineBridge *bridge = WebEngineBridge::load();
    if (!bridge)
        return false;
    static bool registered = false;
    if (!registered) {
        // Reached only after a successful load, so a failed one does not use up the single
        // handover.
        registered = true;
        bridge->registerSchemes(knownCallbackSchemes());
    }
    return true;
}

bool WebViews::mayFollow(const QUrl &url, bool mainFrame)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    // A frame may show "data:text/html,x"; the same address is refused for the page itself.
    return !mainFrame && (scheme == u"about" || scheme == u"data" || scheme == u"blob");
}
