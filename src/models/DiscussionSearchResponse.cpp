/*
 * Reads the object's "topics" list as a required field, without a default.
 */
#include "DiscussionSearchResponse.h"

DiscussionSearchResponse DiscussionSearchResponse::fromJson(const JsonObject &o)
{
    return {o.required<QList<VazaVarTopic>>(u"topics")};
}
