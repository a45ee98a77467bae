/*
 * Turns episode records into the maps a page's tiles read, passing each thumbnail through
 * webAddress so an unusable address becomes an empty URL.
 */
#include "EpisodeCards.h"

#include "LinkOpener.h"

#include <QLocale>
#include <QVariantMap>

QUrl webAddress(const std::optional<QString> &text)
{
    if (!text)
        return {};
    // Strict parsing rejects a malformed address, where tolerant parsing would try to repair it.
    const QUrl url(*text, QUrl::StrictMode);
    return LinkOpener::canOpen(url) ? url : QUrl();
}

QVariantList episodeCards(const QList<BandEpisode> &episodes)
{
    QVariantList out;
    for (const BandEpisode &e : episodes)
        out.append(QVariantMap{{"title", e.title},
                               {"thumbnailURL", webAddress(e.thumbnail)},
                               {"viewsText", QLocale().toString(e.viewCount)},
                               {"firesText", QString::number(e.totalLikeCount)}});
    return out;
}
