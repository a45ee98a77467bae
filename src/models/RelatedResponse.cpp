/*
 * Reads the object's "videos" list as a required field, without a default.
 */
#include "RelatedResponse.h"

RelatedResponse RelatedResponse::fromJson(const JsonObject &o)
{
    return {o.required<QList<Video>>(u"videos")};
}
