#include "MediaURL.h"

std::optional<QUrl> mediaURL(const QString &text, const QUrl &siteBaseURL)
{
    if (text.isEmpty())
        return std::nullopt;
    QString full = text;
    if (!text.startsWith(QLatin1String("http"))) {
        // Most site paths begin with "/"; one that does not still needs a separator, or it
        // would run into the host name.
        full = siteBaseURL.toString();
        if (!text.startsWith(QLatin1Char('/')))
            full += QLatin1Char('/');
        full += text;
    }
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}
