/*
 * A value record for one fan photo with its JSON key table, full equality and a hash for Qt's
 * hashed containers. Equality and the hash take in the same members, as those containers need: two
 * equal photos must give the same hash.
 */
#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// One fan photo. No field has a default: a missing count stays absent, never 0.
// Equal only when every field matches; `id` alone is its identity in lists.
struct FanPhoto
{
    qint64 id = 0;
    QString uid;
    std::optional<QString> displayName;
    std::optional<QString> photoUrl;
    std::optional<QString> caption;
    std::optional<QString> thumbUrl;
    std::optional<QString> origUrl;
    std::optional<qint64> origWidth;
    std::optional<qint64> origHeight;
    std::optional<QString> uploadedAt;
    std::optional<qint64> viewCount;
    std::optional<QString> handle;

    // The defaulted comparison picks up a new member by itself, while qHash lists its members by
    // hand. Two photos with the same `id` but different view counts compare unequal.
    bool operator==(const FanPhoto &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &FanPhoto::id),
        JsonField::required(u"uid", &FanPhoto::uid),
        JsonField::optional(u"displayName", &FanPhoto::displayName),
        JsonField::optional(u"photoUrl", &FanPhoto::photoUrl),
        JsonField::optional(u"caption", &FanPhoto::caption),
        JsonField::optional(u"thumbUrl", &FanPhoto::thumbUrl),
        JsonField::optional(u"origUrl", &FanPhoto::origUrl),
        JsonField::optional(u"origWidth", &FanPhoto::origWidth),
        JsonField::optional(u"origHeight", &FanPhoto::origHeight),
        JsonField::optional(u"uploadedAt", &FanPhoto::uploadedAt),
        JsonField::optional(u"viewCount", &FanPhoto::viewCount),
        JsonField::optional(u"handle", &FanPhoto::handle),
    };
};

size_t qHash(const FanPhoto &photo, size_t seed = 0);
