#pragma once

#include "JsonReader.h"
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
    std::optional<QDateTime> fbCreatedTime;

    QString id() const { return fbCommentId; }
    qint64 totalLikeCount() const { return mirroredTotal(likeCount, localLikeCount); }
    qint64 totalReplyCount() const { return mirroredTotal(replyCount, siteReplyCount); }

    static FacebookComment fromJson(const JsonObject &o);
};
