#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// One reply under a mirrored comment: a member's reply on the site (`kind` "site") or one
// mirrored from the parent's platform. Its times stay the site's text.
struct ExternalCommentReply
{
    QString kind;
    QString body;
    std::optional<qint64> likeCount;
    std::optional<qint64> localLikeCount;
    std::optional<QString> ytCommentId;
    std::optional<QString> ytUserName;
    std::optional<QString> ytUserPhoto;
    std::optional<QString> ytPublishedAt;
    std::optional<QString> fbCommentId;
    std::optional<QString> fbUserName;
    std::optional<QString> fbUserId;
    std::optional<QString> fbCreatedTime;
    std::optional<qint64> id;
    std::optional<QString> source;
    std::optional<QString> parentExternalId;
    std::optional<QString> videoId;
    std::optional<QString> uid;
    std::optional<QString> displayName;
    std::optional<QString> photoUrl;
    std::optional<QString> status;
    std::optional<bool> wasEdited;
    std::optional<QString> editedAt;
    std::optional<QString> postedAt;

    // The row key: the site id, else the platform id, else a hash of the body. It survives
    // an edit of a member reply; two id-less replies with equal bodies share it.
    QString stableId() const;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"kind", &ExternalCommentReply::kind),
        JsonField::required(u"body", &ExternalCommentReply::body),
        JsonField::optional(u"id", &ExternalCommentReply::id),
        JsonField::optional(u"source", &ExternalCommentReply::source),
        JsonField::optional(u"uid", &ExternalCommentReply::uid),
        JsonField::optional(u"status", &ExternalCommentReply::status),
        JsonField::optional(u"like_count", &ExternalCommentReply::likeCount),
        JsonField::optional(u"local_like_count", &ExternalCommentReply::localLikeCount),
        JsonField::optional(u"yt_comment_id", &ExternalCommentReply::ytCommentId),
        JsonField::optional(u"yt_user_name", &ExternalCommentReply::ytUserName),
        JsonField::optional(u"yt_user_photo", &ExternalCommentReply::ytUserPhoto),
        JsonField::optional(u"yt_published_at", &ExternalCommentReply::ytPublishedAt),
        JsonField::optional(u"fb_comment_id", &ExternalCommentReply::fbCommentId),
        JsonField::optional(u"fb_user_name", &ExternalCommentReply::fbUserName),
        JsonField::optional(u"fb_user_id", &ExternalCommentReply::fbUserId),
        JsonField::optional(u"fb_created_time", &ExternalCommentReply::fbCreatedTime),
        JsonField::optional(u"parent_external_id", &ExternalCommentReply::parentExternalId),
        JsonField::optional(u"video_id", &ExternalCommentReply::videoId),
        JsonField::optional(u"display_name", &ExternalCommentReply::displayName),
        JsonField::optional(u"photo_url", &ExternalCommentReply::photoUrl),
        JsonField::optional(u"was_edited", &ExternalCommentReply::wasEdited),
        JsonField::optional(u"edited_at", &ExternalCommentReply::editedAt),
        JsonField::optional(u"posted_at", &ExternalCommentReply::postedAt),
    };
};
