#pragma once

#include "JsonFields.h"
#include "Video.h"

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

    // The episode record a chosen entry opens: id, title, the thumbnail text parsed unchanged
    // (none when it does not parse), the views and the fires as the site like count; nothing else.
    Video asVideo() const;

    // "publishedAt" and "viewCount" are camelCase on the wire, "total_like_count" snake_case.
    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &BandEpisode::id),
        JsonField::optional(u"slug", &BandEpisode::slug),
        JsonField::required(u"title", &BandEpisode::title),
        JsonField::optional(u"publishedAt", &BandEpisode::publishedAt),
        JsonField::optional(u"thumbnail", &BandEpisode::thumbnail),
        JsonField::defaulted(u"viewCount", &BandEpisode::viewCount),
        JsonField::defaulted(u"total_like_count", &BandEpisode::totalLikeCount),
    };
};
