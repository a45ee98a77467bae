/*
 * Reads one page of a thread; the messages, the partner and all three flags are required.
 */
#include "ThreadResponse.h"

ThreadResponse ThreadResponse::fromJson(const JsonObject &o)
{
    ThreadResponse r;
    r.messages = o.required<QList<Message>>(u"messages");
    r.partner = o.required<ThreadPartner>(u"partner");
    r.isBlockedByMe = o.required<bool>(u"is_blocked_by_me");
    r.amIBlocked = o.required<bool>(u"am_i_blocked");
    r.hasMore = o.required<bool>(u"has_more");
    return r;
}
