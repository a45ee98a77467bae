#pragma once

#include "JsonReader.h"

#include <QString>
#include <optional>

// One comment under a fan photo; `photoUrl` is the writer's picture, not the photo.
struct PhotoComment
{
    qint64 id = 0;
    QString uid;
    std::optional<QString> displayName;
    std::optional<QString> photoUrl;
    QString body;
    std::optional<QString> createdAt;

    static PhotoComment fromJson(const JsonObject &o);
};
