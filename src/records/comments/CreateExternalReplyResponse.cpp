/*
 * Decodes the answer to a new reply; both the flag and the stored reply must be present.
 */
#include "CreateExternalReplyResponse.h"

CreateExternalReplyResponse CreateExternalReplyResponse::fromJson(const JsonObject &o)
{
    CreateExternalReplyResponse r;
    r.ok = o.required<bool>(u"ok");
    r.reply = o.required<ExternalCommentReply>(u"reply");
    return r;
}
