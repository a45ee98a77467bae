/*
 * Decodes an episode comment; without an author, picture, time or like count it is still accepted.
 */
#include "VideoComment.h"

VideoComment VideoComment::fromJson(const JsonObject &o)
{
    VideoComment c;
    c.id = o.required<qint64>(u"id");
    c.body = o.required<QString>(u"body");
    c.displayName = o.optional<QString>(u"display_name");
    c.photoURL = o.optional<QString>(u"photo_url");
    c.postedAt = o.optional<QDateTime>(u"posted_at");
    c.likeCount = o.optional<qint64>(u"like_count");
    return c;
}
