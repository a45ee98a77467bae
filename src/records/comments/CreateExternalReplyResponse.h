#pragma once

#include "ExternalCommentReply.h"

// POST "external-comment-reply.php": the reply as the site stored it.
struct CreateExternalReplyResponse
{
    bool ok = false;
    ExternalCommentReply reply;

    static CreateExternalReplyResponse fromJson(const JsonObject &o);
};
