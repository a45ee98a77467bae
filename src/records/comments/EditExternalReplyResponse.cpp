/*
 * Decodes the answer to an edit; the flag, the text and the edit time must all be present.
 */
#include "EditExternalReplyResponse.h"

EditExternalReplyResponse EditExternalReplyResponse::fromJson(const JsonObject &o)
{
    EditExternalReplyResponse r;
    r.ok = o.required<bool>(u"ok");
    r.body = o.required<QString>(u"body");
    r.editedAt = o.required<QString>(u"edited_at");
    return r;
}
