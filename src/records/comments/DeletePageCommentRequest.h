#pragma once

#include "JsonFields.h"

#include <QString>

// Removal of a page comment.
struct DeletePageCommentRequest
{
    qint64 id = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &DeletePageCommentRequest::id),
    };
};
