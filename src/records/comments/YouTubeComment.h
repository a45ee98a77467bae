/*
 * Holds one mirrored comment as plain values, with the platform's counts kept apart from the
 * site's own and joined only when a total is asked for. The field table pairs each member with its
 * wire key and marks which may be missing.
 */
#pragma once

#include "JsonFields.h"
#include "MirroredCounts.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A comment on the episode's video, mirrored by the site from the video platform.
struct YouTubeComment
{
    QString ytCommentId;
    std::optional<QString> ytUserName;
    std::optional<QString> ytUserPhoto;
    QString body;
    std::optional<qint64> likeCount;
    std::optional<qint64> localLikeCount;
    std::optional<qint64> replyCount;
    std::optional<qint64> siteReplyCount;
    std::optional<QDateTime> ytPublishedAt;

    QString id() const { return ytCommentId; }
    // Both parts are passed on as optionals, so the rule for a missing one lives in mirroredTotal
    // and holds for likes and replies alike.
    qint64 totalLikeCount() const { return mirroredTotal(likeCount, localLikeCount); }
    qint64 totalReplyCount() const { return mirroredTotal(replyCount, siteReplyCount); }

    // Compares every member, so a changed count or user name makes two copies of one comment
    // unequal; compare id() to find the same comment.
    bool operator==(const YouTubeComment &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"yt_comment_id", &YouTubeComment::ytCommentId),
        JsonField::optional(u"yt_user_name", &YouTubeComment::ytUserName),
        JsonField::optional(u"yt_user_photo", &YouTubeComment::ytUserPhoto),
        JsonField::required(u"body", &YouTubeComment::body),
        JsonField::optional(u"like_count", &YouTubeComment::likeCount),
        JsonField::optional(u"local_like_count", &YouTubeComment::localLikeCount),
        JsonField::optional(u"reply_count", &YouTubeComment::replyCount),
        JsonField::optional(u"site_reply_count", &YouTubeComment::siteReplyCount),
        JsonField::optional(u"yt_published_at", &YouTubeComment::ytPublishedAt),
    };
};
