#pragma once

#include "JsonFields.h"

#include <QString>

// Removal of the member's reply under a mirrored comment.
struct DeleteExternalReplyRequest
{
    qint64 id = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &DeleteExternalReplyRequest::id),
    };
};
