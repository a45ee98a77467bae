/*
 * Decodes the required subscription state; an absent "ok" does not count as failed().
 */
#include "SubscribeResponse.h"

SubscribeResponse SubscribeResponse::fromJson(const JsonObject &o)
{
    SubscribeResponse r;
    r.ok = o.optional<bool>(u"ok");
    r.subscribed = o.required<bool>(u"subscribed");
    return r;
}
