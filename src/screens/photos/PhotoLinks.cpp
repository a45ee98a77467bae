/*
 * Derives the addresses and texts shown for a photo from its record, keeping no state. Image
 * addresses pass through photoWebURL(), while the page link is joined as plain text.
 */
#include "PhotoLinks.h"

#include "LinkOpener.h"
#include "MediaURL.h"

QUrl photoWebURL(const std::optional<QString> &mediaPath, const QUrl &siteBaseURL)
{
    if (!mediaPath)
        return {};
    const std::optional<QUrl> url = mediaURL(*mediaPath, siteBaseURL);
    // Both refusals, a failed conversion and a link that cannot be opened, end as an empty QUrl.
    return url && LinkOpener::canOpen(*url) ? *url : QUrl();
}

QUrl photoImageURL(const FanPhoto &photo, const QUrl &siteBaseURL)
{
    return photoWebURL(photo.origUrl ? photo.origUrl : photo.photoUrl, siteBaseURL);
}

QString photoPageLink(const FanPhoto &photo, const QUrl &siteBaseURL)
{
    return siteBaseURL.toString() + QStringLiteral("/fan-photos/") + QString::number(photo.id);
}

QString photoUploaderName(const FanPhoto &photo)
{
    if (photo.displayName)
        return *photo.displayName;
    if (photo.handle)
        return *photo.handle;
    return QStringLiteral("Anonymous");
}

QString photoAccessibleText(const FanPhoto &photo)
{
    const QString by = QStringLiteral("Photo by ") + photoUploaderName(photo);
    // An empty caption counts as none, so the text does not begin with a comma.
    return photo.caption && !photo.caption->isEmpty() ? *photo.caption + QStringLiteral(", ") + by : by;
}
