/*
 * Builds a mirrored comment key by key; only the comment id and the body are required, so one
 * without an author name or photo still decodes.
 */
#include "YouTubeComment.h"

YouTubeComment YouTubeComment::fromJson(const JsonObject &o)
{
    YouTubeComment c;
    c.ytCommentId = o.required<QString>(u"yt_comment_id");
    c.ytUserName = o.optional<QString>(u"yt_user_name");
    c.ytUserPhoto = o.optional<QString>(u"yt_user_photo");
    c.body = o.required<QString>(u"body");
    // A count that was not sent stays absent rather than 0, and the two compare as different.
    c.likeCount = o.optional<qint64>(u"like_count");
    c.localLikeCount = o.optional<qint64>(u"local_like_count");
    c.replyCount = o.optional<qint64>(u"reply_count");
    c.siteReplyCount = o.optional<qint64>(u"site_reply_count");
    c.ytPublishedAt = o.optional<QDateTime>(u"yt_published_at");
    return c;
}
