/*
 * Reads the new bookmark state as required and the "ok" flag as optional.
 */
#include "SaveTopicBookmarkResponse.h"

SaveTopicBookmarkResponse SaveTopicBookmarkResponse::fromJson(const JsonObject &o)
{
    SaveTopicBookmarkResponse r;
    r.ok = o.optional<bool>(u"ok");
    r.saved = o.required<bool>(u"saved");
    return r;
}
