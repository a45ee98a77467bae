#pragma once

#include "JsonReader.h"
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
    qint64 totalLikeCount() const { return mirroredTotal(likeCount, localLikeCount); }
    qint64 totalReplyCount() const { return mirroredTotal(replyCount, siteReplyCount); }

    static YouTubeComment fromJson(const JsonObject &o);
};
