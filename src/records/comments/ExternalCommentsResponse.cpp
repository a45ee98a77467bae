/*
 * Decodes the mirrored comments by platform; an absent source stays empty, distinct from one with
 * an empty list.
 */
#include "ExternalCommentsResponse.h"

ExternalCommentsResponse ExternalCommentsResponse::fromJson(const JsonObject &o)
{
    ExternalCommentsResponse r;
    r.youtube = o.optional<YouTubeCommentsSource>(u"youtube");
    r.facebook = o.optional<FacebookCommentsSource>(u"facebook");
    return r;
}
