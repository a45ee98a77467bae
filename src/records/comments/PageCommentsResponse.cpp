/*
 * Decodes a page's comments together with their total, both of which are required.
 */
#include "PageCommentsResponse.h"

PageCommentsResponse PageCommentsResponse::fromJson(const JsonObject &o)
{
    PageCommentsResponse r;
    r.comments = o.required<QList<PageComment>>(u"comments");
    r.total = o.required<qint64>(u"total");
    return r;
}
