#pragma once

#include "JsonFields.h"
#include "Video.h"

// One episode asked for by id ("videos.php" with "id").
struct VideoDetailResponse
{
    Video video;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"video", &VideoDetailResponse::video),
    };
};
