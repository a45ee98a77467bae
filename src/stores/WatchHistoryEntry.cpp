/*
 * Reads and writes one watch history entry as JSON, with all but the thumbnail required.
 */
#include "WatchHistoryEntry.h"

#include "ReferenceDate.h"

#include <cmath>

WatchHistoryEntry WatchHistoryEntry::fromJson(const JsonObject &o)
{
    WatchHistoryEntry e;
    e.videoId = o.required<QString>(u"videoId");
    e.title = o.required<QString>(u"title");
    e.thumbnailURL = o.optional<QString>(u"thumbnailURL");
    e.progress = o.required<double>(u"progress");
    e.lastWatched = ReferenceDate::required(o, u"lastWatched");
    return e;
}

std::optional<QJsonObject> WatchHistoryEntry::toJson() const
{
    // JSON has no form for NaN or infinity, and QJsonDocument would write null, which is not the
    // number fromJson() requires for progress.
    if (!std::isfinite(progress))
        return std::nullopt;
    QJsonObject o{{QStringLiteral("videoId"), videoId},
                  {QStringLiteral("title"), title},
                  {QStringLiteral("progress"), progress},
                  {QStringLiteral("lastWatched"), ReferenceDate::secondsSince(lastWatched)}};
    if (thumbnailURL)
        o.insert(QStringLiteral("thumbnailURL"), *thumbnailURL);
    return o;
}
