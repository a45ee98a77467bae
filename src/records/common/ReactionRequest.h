#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// A reaction on an episode comment, forum topic or forum comment; no reaction withdraws the member's own.
struct ReactionRequest
{
    QString itemType;
    qint64 itemId = 0;
    std::optional<QString> reaction;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"item_type", &ReactionRequest::itemType),
        JsonField::required(u"item_id", &ReactionRequest::itemId),
        JsonField::optional(u"reaction", &ReactionRequest::reaction),
    };
};
