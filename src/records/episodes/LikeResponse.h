#pragma once

#include "JsonFields.h"

// The episode like after a toggle ("like-video.php"); every field must be sent.
struct LikeResponse
{
    bool ok = false;
    bool liked = false;
    qint64 siteLikeCount = 0;
    qint64 totalLikeCount = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ok", &LikeResponse::ok),
        JsonField::required(u"liked", &LikeResponse::liked),
        JsonField::required(u"site_like_count", &LikeResponse::siteLikeCount),
        JsonField::required(u"total_like_count", &LikeResponse::totalLikeCount),
    };
};
