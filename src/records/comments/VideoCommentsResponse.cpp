/*
 * Decodes the reply by reading its one required list, "comments".
 */
#include "VideoCommentsResponse.h"

VideoCommentsResponse VideoCommentsResponse::fromJson(const JsonObject &o)
{
    return {o.required<QList<VideoComment>>(u"comments")};
}
