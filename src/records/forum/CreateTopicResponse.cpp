/*
 * Reads the flag and the whole new topic, both required.
 */
#include "CreateTopicResponse.h"

CreateTopicResponse CreateTopicResponse::fromJson(const JsonObject &o)
{
    CreateTopicResponse r;
    r.ok = o.required<bool>(u"ok");
    r.topic = o.required<VazaVarTopic>(u"topic");
    return r;
}
