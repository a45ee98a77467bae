#pragma once

#include "JsonFields.h"

#include <QString>

// PATCH "external-comment-reply.php": the stored text and the edit time, as the site's text.
struct EditExternalReplyResponse
{
    bool ok = false;
    QString body;
    QString editedAt;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ok", &EditExternalReplyResponse::ok),
        JsonField::required(u"body", &EditExternalReplyResponse::body),
        JsonField::required(u"edited_at", &EditExternalReplyResponse::editedAt),
    };
};
