#pragma once

#include "JsonFields.h"

#include <QString>

// New text for the member's reply under a mirrored comment.
struct EditExternalReplyRequest
{
    qint64 id = 0;
    QString body;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &EditExternalReplyRequest::id),
        JsonField::required(u"body", &EditExternalReplyRequest::body),
    };
};
