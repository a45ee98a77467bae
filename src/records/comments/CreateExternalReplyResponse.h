#pragma once

#include "ExternalCommentReply.h"
#include "JsonFields.h"

// POST "external-comment-reply.php": the reply as the site stored it.
struct CreateExternalReplyResponse
{
    bool ok = false;
    ExternalCommentReply reply;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ok", &CreateExternalReplyResponse::ok),
        JsonField::required(u"reply", &CreateExternalReplyResponse::reply),
    };
};
