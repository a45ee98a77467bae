/*
 * Reads a page of conversations; both the list and has_more are required.
 */
#include "ConversationsResponse.h"

ConversationsResponse ConversationsResponse::fromJson(const JsonObject &o)
{
    ConversationsResponse r;
    r.conversations = o.required<QList<Conversation>>(u"conversations");
    r.hasMore = o.required<bool>(u"has_more");
    return r;
}
