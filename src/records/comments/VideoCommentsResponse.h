#pragma once

#include "VideoComment.h"

#include <QList>

// "get-site-comments.php", asked for as an optional reply.
struct VideoCommentsResponse
{
    QList<VideoComment> comments;

    static VideoCommentsResponse fromJson(const JsonObject &o);
};
