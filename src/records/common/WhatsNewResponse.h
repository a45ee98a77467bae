#pragma once

#include "JsonFields.h"

#include <optional>

// "whats-new.php": how many new episodes, fan photos and forum topics the site has; each
// count may be missing or null.
struct WhatsNewResponse
{
    std::optional<qint64> newEpisodes;
    std::optional<qint64> newPhotos;
    std::optional<qint64> newTopics;

    static constexpr JsonFields jsonFields{
        JsonField::optional(u"new_episodes", &WhatsNewResponse::newEpisodes),
        JsonField::optional(u"new_photos", &WhatsNewResponse::newPhotos),
        JsonField::optional(u"new_topics", &WhatsNewResponse::newTopics),
    };
};
