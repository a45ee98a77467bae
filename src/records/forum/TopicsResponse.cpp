/*
 * Decodes a page of topics and, separately, the single flag of a handle check, from required keys
 * only.
 */
#include "TopicsResponse.h"

TopicsResponse TopicsResponse::fromJson(const JsonObject &o)
{
    TopicsResponse r;
    r.topics = o.required<QList<VazaVarTopic>>(u"topics");
    r.page = o.required<int>(u"page");
    r.pages = o.required<int>(u"pages");
    r.total = o.required<int>(u"total");
    return r;
}

HandleCheckResponse HandleCheckResponse::fromJson(const JsonObject &o)
{
    return {o.required<bool>(u"available")};
}
