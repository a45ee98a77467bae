#pragma once

#include "JsonFields.h"
#include "Video.h"

#include <QJsonObject>

// One page of "videos.php" as the episode grid reads it: every key is required.
struct EpisodesResponse
{
    QList<Video> videos;
    int page = 0;
    int pages = 0;
    int total = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"videos", &EpisodesResponse::videos),
        JsonField::required(u"page", &EpisodesResponse::page),
        JsonField::required(u"pages", &EpisodesResponse::pages),
        JsonField::required(u"total", &EpisodesResponse::total),
    };
};
