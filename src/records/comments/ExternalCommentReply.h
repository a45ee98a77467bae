#pragma once

#include "JsonReader.h"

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

    static ExternalCommentReply fromJson(const JsonObject &o);
};
