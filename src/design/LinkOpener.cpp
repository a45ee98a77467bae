#include "LinkOpener.h"

#include <QDesktopServices>

bool LinkOpener::canOpen(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool LinkOpener::open(const QString &url) const
{
    const QUrl target(url, QUrl::StrictMode);
    return canOpen(target) && QDesktopServices::openUrl(target);
}
