/*
 * Unwraps the single episode that the reply nests under "video".
 */
#include "VideoDetailResponse.h"

VideoDetailResponse VideoDetailResponse::fromJson(const JsonObject &o)
{
    return {o.required<Video>(u"video")};
}
