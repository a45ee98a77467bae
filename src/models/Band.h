#pragma once

#include "JsonReader.h"

#include <QString>
#include <optional>

// A band in the directory, and a related band on a band page. Unlike the band page, a
// missing id reads as 0.
struct Band
{
    qint64 id = 0;
    QString name;
    QString slug;
    std::optional<QString> genre;
    std::optional<QString> era;
    qint64 episodeCount = 0;
    qint64 followerCount = 0;
    std::optional<QString> heroImage;
    std::optional<QString> bioPreview;

    static Band fromJson(const JsonObject &o);
};
