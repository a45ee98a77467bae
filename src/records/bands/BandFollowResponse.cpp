/*
 * Decodes both follow replies with positional braces, so the values must keep the member order;
 * two swapped bools would still compile.
 */
#include "BandFollowResponse.h"

BandFollowStatusResponse BandFollowStatusResponse::fromJson(const JsonObject &o)
{
    return {o.required<bool>(u"following"), o.required<qint64>(u"follower_count")};
}

BandFollowResponse BandFollowResponse::fromJson(const JsonObject &o)
{
    return {o.required<bool>(u"ok"), o.required<bool>(u"following"), o.required<qint64>(u"follower_count")};
}
