/*
 * Decodes a page comment, whose author name and time are required while the picture is not.
 */
#include "PageComment.h"

PageComment PageComment::fromJson(const JsonObject &o)
{
    PageComment c;
    c.id = o.required<qint64>(u"id");
    c.uid = o.required<QString>(u"uid");
    c.body = o.required<QString>(u"body");
    // Empty for a top-level comment; a reply names the comment it belongs to.
    c.parentId = o.optional<qint64>(u"parent_id");
    c.displayName = o.required<QString>(u"display_name");
    c.photoUrl = o.optional<QString>(u"photo_url");
    c.createdAt = o.required<QString>(u"created_at");
    return c;
}
