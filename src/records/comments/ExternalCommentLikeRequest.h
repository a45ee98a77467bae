#pragma once

#include "JsonFields.h"

#include <QString>

// Toggles the like of a mirrored comment, named by its platform id and source.
struct ExternalCommentLikeRequest
{
    QString commentId;
    QString source;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"commentId", &ExternalCommentLikeRequest::commentId),
        JsonField::required(u"source", &ExternalCommentLikeRequest::source),
    };
};
