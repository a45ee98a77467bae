#pragma once

#include "JsonFields.h"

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
    static constexpr JsonFields sharedFields{
        JsonField::required(u"name", &BandBasics::name),
        JsonField::required(u"slug", &BandBasics::slug),
        JsonField::optional(u"genre", &BandBasics::genre),
        JsonField::optional(u"era", &BandBasics::era),
        JsonField::defaulted(u"episode_count", &BandBasics::episodeCount),
        JsonField::defaulted(u"follower_count", &BandBasics::followerCount),
        JsonField::optional(u"hero_image", &BandBasics::heroImage),
    };
};

// A band in the directory, and a related band on a band page.
struct Band : BandBasics
{
    std::optional<QString> bioPreview;

    static constexpr JsonFields jsonFields{
        JsonField::defaulted(u"id", &Band::id),
        sharedFields,
        JsonField::optional(u"bio_preview", &Band::bioPreview),
    };
};
