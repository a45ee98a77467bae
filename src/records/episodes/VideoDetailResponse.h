#pragma once

#include "Video.h"

// One episode asked for by id ("videos.php" with "id").
struct VideoDetailResponse
{
    Video video;

    static VideoDetailResponse fromJson(const JsonObject &o);
};
