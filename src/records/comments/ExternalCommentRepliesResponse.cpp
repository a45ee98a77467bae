/*
 * Decodes the reply list, which must be present even when it is empty.
 */
#include "ExternalCommentRepliesResponse.h"

ExternalCommentRepliesResponse ExternalCommentRepliesResponse::fromJson(const JsonObject &o)
{
    return {o.required<QList<ExternalCommentReply>>(u"replies")};
}
