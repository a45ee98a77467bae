/*
 * Pairs the photo's id with the text; the key is photo_id, with an underscore, unlike FanPhoto's
 * camel-case keys.
 */
#pragma once

#include "JsonFields.h"

#include <QString>

// A comment under a fan photo.
struct PhotoCommentRequest
{
    qint64 photoId = 0;
    QString body;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"photo_id", &PhotoCommentRequest::photoId),
        JsonField::required(u"body", &PhotoCommentRequest::body),
    };
};
