/*
 * Reads all four keys as required, so the record's false and 0 defaults do not stand in for a
 * missing one.
 */
#include "LikeResponse.h"

LikeResponse LikeResponse::fromJson(const JsonObject &o)
{
    LikeResponse r;
    r.ok = o.required<bool>(u"ok");
    r.liked = o.required<bool>(u"liked");
    r.siteLikeCount = o.required<qint64>(u"site_like_count");
    r.totalLikeCount = o.required<qint64>(u"total_like_count");
    return r;
}
