/*
 * Hands an address to the desktop only after canOpen accepts it, so links as text and ready-made
 * URLs meet one rule.
 */
#include "LinkOpener.h"

#include <QDesktopServices>

bool LinkOpener::canOpen(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The host test also turns down hostless addresses such as "https:".
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool LinkOpener::canOpenLink(const QString &url)
{
    return canOpen(QUrl(url, QUrl::StrictMode));
}

bool LinkOpener::open(const QString &url) const
{
    return canOpenLink(url) && QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

bool LinkOpener::openAddress(const QUrl &url) const
{
    return canOpen(url) && QDesktopServices::openUrl(url);
}
