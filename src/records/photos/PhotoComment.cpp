/*
 * Fills a comment key by key: id, uid and body are required, while name, picture and time may be
 * absent.
 */
#include "PhotoComment.h"

PhotoComment PhotoComment::fromJson(const JsonObject &o)
{
    PhotoComment c;
    c.id = o.required<qint64>(u"id");
    c.uid = o.required<QString>(u"uid");
    c.displayName = o.optional<QString>(u"displayName");
    c.photoUrl = o.optional<QString>(u"photoUrl");
    c.body = o.required<QString>(u"body");
    c.createdAt = o.optional<QString>(u"createdAt");
    return c;
}
