/*
 * Models a mirrored comment with its platform id, text, optional author and counts. The platform's
 * figures and the site's own are stored apart and joined only when a total is asked for.
 */
#pragma once

#include "JsonFields.h"
#include "MirroredCounts.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A comment mirrored by the site from the social network; it carries no picture.
struct FacebookComment
{
    QString fbCommentId;
    std::optional<QString> fbUserName;
    std::optional<QString> fbUserId;
    QString body;
    std::optional<qint64> likeCount;
    std::optional<qint64> localLikeCount;
    std::optional<qint64> replyCount;
    std::optional<qint64> siteReplyCount;
    // Parsed into a date and time, whereas a reply under the comment keeps its time as text.
    std::optional<QDateTime> fbCreatedTime;

    QString id() const { return fbCommentId; }
    // With 12 likes from the platform and 3 from the site this gives 15; without the site's
    // figure, 12.
    qint64 totalLikeCount() const { return mirroredTotal(likeCount, localLikeCount); }
    qint64 totalReplyCount() const { return mirroredTotal(replyCount, siteReplyCount); }

    // Compares all members, so a changed count alone makes two copies of the same comment unequal.
    bool operator==(const FacebookComment &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"fb_comment_id", &FacebookComment::fbCommentId),
        JsonField::optional(u"fb_user_name", &FacebookComment::fbUserName),
        JsonField::optional(u"fb_user_id", &FacebookComment::fbUserId),
        JsonField::required(u"body", &FacebookComment::body),
        JsonField::optional(u"like_count", &FacebookComment::likeCount),
        JsonField::optional(u"local_like_count", &FacebookComment::localLikeCount),
        JsonField::optional(u"reply_count", &FacebookComment::replyCount),
        JsonField::optional(u"site_reply_count", &FacebookComment::siteReplyCount),
        JsonField::optional(u"fb_created_time", &FacebookComment::fbCreatedTime),
    };
};
