#pragma once

#include "JsonFields.h"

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

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &PhotoComment::id),
        JsonField::required(u"uid", &PhotoComment::uid),
        JsonField::optional(u"displayName", &PhotoComment::displayName),
        JsonField::optional(u"photoUrl", &PhotoComment::photoUrl),
        JsonField::required(u"body", &PhotoComment::body),
        JsonField::optional(u"createdAt", &PhotoComment::createdAt),
    };
};
