#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// One episode of the trending list. The id is text, as every episode id: a number fails.
// The thumbnail stays the site's text; the screen resolves it.
struct TrendingEpisode
{
    QString id;
    std::optional<QString> slug;
    QString title;
    std::optional<QString> thumbnail;
    qint64 fires = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &TrendingEpisode::id),
        JsonField::optional(u"slug", &TrendingEpisode::slug),
        JsonField::required(u"title", &TrendingEpisode::title),
        JsonField::optional(u"thumbnail", &TrendingEpisode::thumbnail),
        JsonField::required(u"fires", &TrendingEpisode::fires),
    };
};
