/*
 * Reads a thread's other member; only the uid and the online flag are required.
 */
#include "ThreadPartner.h"

ThreadPartner ThreadPartner::fromJson(const JsonObject &o)
{
    ThreadPartner p;
    p.uid = o.required<QString>(u"uid");
    p.handle = o.optional<QString>(u"handle");
    p.displayName = o.optional<QString>(u"display_name");
    p.photoURL = o.optional<QString>(u"photo_url");
    // Read separately from last_seen, which may be missing in either state.
    p.isOnline = o.required<bool>(u"is_online");
    p.lastSeen = o.optional<QString>(u"last_seen");
    return p;
}
