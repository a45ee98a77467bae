#pragma once

#include "JsonReader.h"

// The episode like after a toggle ("like-video.php"); every field must be sent.
struct LikeResponse
{
    bool ok = false;
    bool liked = false;
    qint64 siteLikeCount = 0;
    qint64 totalLikeCount = 0;

    static LikeResponse fromJson(const JsonObject &o);
};
