/*
 * Reads one notification from JSON. Only the id, type and read flag are required; the actor,
 * target, context and link may be absent, whatever the type.
 */
#include "AppNotification.h"

AppNotification AppNotification::fromJson(const JsonObject &o)
{
    AppNotification n;
    n.id = o.required<qint64>(u"id");
    n.type = o.required<QString>(u"type");
    n.actorName = o.optional<QString>(u"actor_name");
    n.actorPhoto = o.optional<QString>(u"actor_photo");
    n.targetType = o.optional<QString>(u"target_type");
    // A whole number, while context_id below is text; the two ids are not interchangeable.
    n.targetId = o.optional<qint64>(u"target_id");
    n.contextId = o.optional<QString>(u"context_id");
    n.contextTitle = o.optional<QString>(u"context_title");
    n.bodyPreview = o.optional<QString>(u"body_preview");
    n.milestone = o.optional<qint64>(u"milestone");
    n.isRead = o.required<bool>(u"is_read");
    n.createdAt = o.optional<QDateTime>(u"created_at");
    n.url = o.optional<QString>(u"url");
    return n;
}
