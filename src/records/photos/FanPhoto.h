#pragma once

#include "JsonReader.h"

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

    bool operator==(const FanPhoto &) const = default;

    static FanPhoto fromJson(const JsonObject &o);
};

size_t qHash(const FanPhoto &photo, size_t seed = 0);
