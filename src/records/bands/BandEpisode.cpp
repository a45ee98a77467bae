#include "BandEpisode.h"

// "publishedAt" and "viewCount" are camelCase on the wire, "total_like_count" snake_case.
BandEpisode BandEpisode::fromJson(const JsonObject &o)
{
    BandEpisode e;
    e.id = o.required<QString>(u"id");
    e.slug = o.optional<QString>(u"slug");
    e.title = o.required<QString>(u"title");
    e.publishedAt = o.optional<QString>(u"publishedAt");
    e.thumbnail = o.optional<QString>(u"thumbnail");
    e.viewCount = o.orDefault<qint64>(u"viewCount", 0);
    e.totalLikeCount = o.orDefault<qint64>(u"total_like_count", 0);
    return e;
}
