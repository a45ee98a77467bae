#pragma once

#include "Video.h"

#include <QJsonObject>

// One page of "videos.php" as the episode grid reads it: every key is required.
struct EpisodesResponse
{
    QList<Video> videos;
    int page = 0;
    int pages = 0;
    int total = 0;

    static EpisodesResponse fromJson(const JsonObject &o);
};
