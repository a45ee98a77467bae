#pragma once

#include "JsonReader.h"

#include <QString>
#include <optional>

// A comment on a band or guest page. Replies arrive in the same flat list, linked by
// `parentId`; the time stays the site's text.
struct PageComment
{
    qint64 id = 0;
    std::optional<qint64> parentId;
    QString uid;
    QString displayName;
    std::optional<QString> photoUrl;
    QString body;
    QString createdAt;

    static PageComment fromJson(const JsonObject &o);
};
