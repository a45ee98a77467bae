#pragma once

#include "JsonReader.h"

#include <optional>

// "whats-new.php": how many new episodes, fan photos and forum topics the site has; each
// count may be missing or null.
struct WhatsNewResponse
{
    std::optional<qint64> newEpisodes;
    std::optional<qint64> newPhotos;
    std::optional<qint64> newTopics;

    static WhatsNewResponse fromJson(const JsonObject &o);
};
