/*
 * Decodes one mirrored comment, of which only the platform id and the body are required.
 */
#include "FacebookComment.h"

FacebookComment FacebookComment::fromJson(const JsonObject &o)
{
    FacebookComment c;
    c.fbCommentId = o.required<QString>(u"fb_comment_id");
    c.fbUserName = o.optional<QString>(u"fb_user_name");
    c.fbUserId = o.optional<QString>(u"fb_user_id");
    c.body = o.required<QString>(u"body");
    // The four counts stay optional here; a missing one turns into 0 only when the totals are
    // added up.
    c.likeCount = o.optional<qint64>(u"like_count");
    c.localLikeCount = o.optional<qint64>(u"local_like_count");
    c.replyCount = o.optional<qint64>(u"reply_count");
    c.siteReplyCount = o.optional<qint64>(u"site_reply_count");
    c.fbCreatedTime = o.optional<QDateTime>(u"fb_created_time");
    return c;
}
