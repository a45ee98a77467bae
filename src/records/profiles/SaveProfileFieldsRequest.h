#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// The member's favourite band and genre; an empty field is left absent.
struct SaveProfileFieldsRequest
{
    std::optional<QString> favoriteBand;
    std::optional<QString> favoriteGenre;

    static constexpr JsonFields jsonFields{
        JsonField::optional(u"favorite_band", &SaveProfileFieldsRequest::favoriteBand),
        JsonField::optional(u"favorite_genre", &SaveProfileFieldsRequest::favoriteGenre),
    };
};
