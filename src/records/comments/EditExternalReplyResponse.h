#pragma once

#include "JsonReader.h"

#include <QString>

// PATCH "external-comment-reply.php": the stored text and the edit time, as the site's text.
struct EditExternalReplyResponse
{
    bool ok = false;
    QString body;
    QString editedAt;

    static EditExternalReplyResponse fromJson(const JsonObject &o);
};
