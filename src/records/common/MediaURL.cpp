/*
 * Turns image references from records into full URLs and gives nullopt for those it cannot use.
 * guestAvatarURL builds on mediaURL and adds a scheme check, while bandImageURL joins its text
 * itself and shares only that check.
 */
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
        // "img/a.png" gets a "/" put before it, while "/img/a.png" is joined as it is, so neither
        // ends up with two.
        if (!text.startsWith(QLatin1Char('/')))
            full += QLatin1Char('/');
        full += text;
    }
    // StrictMode makes a text with a raw space invalid, where the default tolerant mode would
    // repair it.
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

namespace {

bool isWebAddress(const QUrl &url)
{
    // QUrl keeps the scheme in lower case, so a plain comparison is enough.
    return url.scheme() == u"http" || url.scheme() == u"https";
}

} // namespace

std::optional<QUrl> bandImageURL(const std::optional<QString> &heroImage, const QUrl &siteBaseURL)
{
    if (!heroImage)
        return std::nullopt;
    const QUrl url(siteBaseURL.toString() + *heroImage, QUrl::StrictMode);
    if (!url.isValid() || !isWebAddress(url))
        return std::nullopt;
    return url;
}

std::optional<QUrl> guestAvatarURL(const std::optional<QString> &avatarImage,
                                   const std::optional<QString> &linkedPhotoUrl, const QUrl &siteBaseURL)
{
    // A present but empty avatarImage is still the one chosen, so the linked photo is not tried in
    // its place.
    const std::optional<QString> &path = avatarImage ? avatarImage : linkedPhotoUrl;
    if (!path)
        return std::nullopt;
    const std::optional<QUrl> url = mediaURL(*path, siteBaseURL);
    if (!url || !isWebAddress(*url))
        return std::nullopt;
    return url;
}
