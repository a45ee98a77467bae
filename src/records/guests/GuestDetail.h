/*
 * Models the guest page and the reply that wraps it. The reply's table requires the guest object,
 * which is read by its own fromJson.
 */
#pragma once

#include "BandEpisode.h"
#include "JsonFields.h"

#include <QList>
#include <QString>
#include <optional>

// A guest who appeared in episodes with the page's guest.
struct CoGuest
{
    QString name;
    QString slug;
    // Defaults when unsent, so a co-guest needs just a name and a slug.
    qint64 episodeCount = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"name", &CoGuest::name),
        JsonField::required(u"slug", &CoGuest::slug),
        JsonField::defaulted(u"episode_count", &CoGuest::episodeCount),
    };
};

// The guest page.
struct GuestDetail
{
    qint64 id = 0;
    QString name;
    QString slug;
    std::optional<QString> bio;
    qint64 episodeCount = 0;
    bool isDog = false;
    std::optional<QString> avatarImage;
    std::optional<QString> linkedUid;
    std::optional<QString> linkedPhotoUrl;
    std::optional<QString> linkedHandle;
    QList<BandEpisode> episodes;
    QList<CoGuest> coGuests;

    // Reads by hand instead of through a table, which lets is_dog arrive as a number or a boolean.
    static GuestDetail fromJson(const JsonObject &o);
};

// Reply of one guest.
struct GuestDetailResponse
{
    GuestDetail guest;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"guest", &GuestDetailResponse::guest),
    };
};
