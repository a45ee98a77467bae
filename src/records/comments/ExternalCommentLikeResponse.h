#pragma once

#include "JsonReader.h"

// A mirrored comment's like after a toggle ("like-external-comment.php").
struct ExternalCommentLikeResponse
{
    bool ok = false;
    bool liked = false;
    qint64 likeCount = 0;

    static ExternalCommentLikeResponse fromJson(const JsonObject &o);
};
