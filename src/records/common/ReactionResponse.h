#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// The count of each reaction on one item; absent when the server sent none.
struct ReactionCounts
{
    std::optional<qint64> fire;
    std::optional<qint64> rock;
    std::optional<qint64> mindBlown;
    std::optional<qint64> laugh;

    // The count under a reaction key ("mind_blown" is `mindBlown`); absent for other keys.
    std::optional<qint64> count(const QString &key) const;

    static constexpr JsonFields jsonFields{
        JsonField::optional(u"fire", &ReactionCounts::fire),
        JsonField::optional(u"rock", &ReactionCounts::rock),
        JsonField::optional(u"mind_blown", &ReactionCounts::mindBlown),
        JsonField::optional(u"laugh", &ReactionCounts::laugh),
    };
};

// The reactions on one item after reading or changing them ("vazavar/react.php").
struct ReactionResponse
{
    ReactionCounts counts;
    std::optional<QString> myReaction;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"counts", &ReactionResponse::counts),
        JsonField::optional(u"my_reaction", &ReactionResponse::myReaction),
    };
};
