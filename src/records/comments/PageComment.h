#pragma once

#include "JsonFields.h"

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

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &PageComment::id),
        JsonField::required(u"uid", &PageComment::uid),
        JsonField::required(u"body", &PageComment::body),
        JsonField::optional(u"parent_id", &PageComment::parentId),
        JsonField::required(u"display_name", &PageComment::displayName),
        JsonField::optional(u"photo_url", &PageComment::photoUrl),
        JsonField::required(u"created_at", &PageComment::createdAt),
    };
};
