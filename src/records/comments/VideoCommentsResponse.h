#pragma once

#include "JsonFields.h"
#include "VideoComment.h"

#include <QList>

// "get-site-comments.php", asked for as an optional reply.
struct VideoCommentsResponse
{
    QList<VideoComment> comments;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"comments", &VideoCommentsResponse::comments),
    };
};
