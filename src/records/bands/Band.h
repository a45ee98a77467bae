#pragma once

#include "JsonReader.h"

#include <QString>
#include <optional>

// What a directory item and a band page share, read the same way. Each reads its own `id`:
// the directory defaults it, the band page requires it.
struct BandBasics
{
    qint64 id = 0;
    QString name;
    QString slug;
    std::optional<QString> genre;
    std::optional<QString> era;
    qint64 episodeCount = 0;
    qint64 followerCount = 0;
    std::optional<QString> heroImage;

    // Everything but `id`.
    void readShared(const JsonObject &o);
};

// A band in the directory, and a related band on a band page.
struct Band : BandBasics
{
    std::optional<QString> bioPreview;

    static Band fromJson(const JsonObject &o);
};
