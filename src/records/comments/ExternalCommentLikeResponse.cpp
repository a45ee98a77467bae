/*
 * Decodes the state after a like toggle; all three values are required, so none is filled in by
 * default.
 */
#include "ExternalCommentLikeResponse.h"

ExternalCommentLikeResponse ExternalCommentLikeResponse::fromJson(const JsonObject &o)
{
    ExternalCommentLikeResponse r;
    r.ok = o.required<bool>(u"ok");
    r.liked = o.required<bool>(u"liked");
    r.likeCount = o.required<qint64>(u"like_count");
    return r;
}
