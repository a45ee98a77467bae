#include "ExternalCommentReply.h"

#include <QHash>

QString ExternalCommentReply::stableId() const
{
    if (id)
        return QStringLiteral("site-") + QString::number(*id);
    if (ytCommentId)
        return QStringLiteral("yt-") + *ytCommentId;
    if (fbCommentId)
        return QStringLiteral("fb-") + *fbCommentId;
    return QStringLiteral("reply-") + QString::number(qint64(qHash(body)));
}

ExternalCommentReply ExternalCommentReply::fromJson(const JsonObject &o)
{
    ExternalCommentReply r;
    r.kind = o.required<QString>(u"kind");
    r.body = o.required<QString>(u"body");
    r.id = o.optional<qint64>(u"id");
    r.source = o.optional<QString>(u"source");
    r.uid = o.optional<QString>(u"uid");
    r.status = o.optional<QString>(u"status");
    r.likeCount = o.optional<qint64>(u"like_count");
    r.localLikeCount = o.optional<qint64>(u"local_like_count");
    r.ytCommentId = o.optional<QString>(u"yt_comment_id");
    r.ytUserName = o.optional<QString>(u"yt_user_name");
    r.ytUserPhoto = o.optional<QString>(u"yt_user_photo");
    r.ytPublishedAt = o.optional<QString>(u"yt_published_at");
    r.fbCommentId = o.optional<QString>(u"fb_comment_id");
    r.fbUserName = o.optional<QString>(u"fb_user_name");
    r.fbUserId = o.optional<QString>(u"fb_user_id");
    r.fbCreatedTime = o.optional<QString>(u"fb_created_time");
    r.parentExternalId = o.optional<QString>(u"parent_external_id");
    r.videoId = o.optional<QString>(u"video_id");
    r.displayName = o.optional<QString>(u"display_name");
    r.photoUrl = o.optional<QString>(u"photo_url");
    r.wasEdited = o.optional<bool>(u"was_edited");
    r.editedAt = o.optional<QString>(u"edited_at");
    r.postedAt = o.optional<QString>(u"posted_at");
    return r;
}
