#pragma once

#include "JsonReader.h"

#include <QString>
#include <optional>

// An episode entry of a band page or a guest page. Its times and images stay the site's text.
struct BandEpisode
{
    QString id;
    std::optional<QString> slug;
    QString title;
    std::optional<QString> publishedAt;
    std::optional<QString> thumbnail;
    qint64 viewCount = 0;
    qint64 totalLikeCount = 0;

    static BandEpisode fromJson(const JsonObject &o);
};
