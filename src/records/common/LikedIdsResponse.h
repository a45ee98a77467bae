#pragma once

#include "JsonFields.h"

#include <QStringList>

// The ids the signed-in member has liked, as text: episode ids, or the plain platform ids of
// mirrored comments (never prefixed).
struct LikedIdsResponse
{
    QStringList likedIds;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"liked_ids", &LikedIdsResponse::likedIds),
    };
};

using MyVideoLikesResponse = LikedIdsResponse;           // "get-my-video-likes.php"
using MyExternalCommentLikesResponse = LikedIdsResponse; // "get-my-external-comment-likes.php"
