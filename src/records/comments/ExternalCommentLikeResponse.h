/*
 * Carries the outcome of a like toggle as the flag, the new state and the count.
 */
#pragma once

#include "JsonFields.h"

// A mirrored comment's like after a toggle ("like-external-comment.php").
struct ExternalCommentLikeResponse
{
    bool ok = false;
    // The state after the toggle: true when the request set the like, false when it took it back.
    bool liked = false;
    qint64 likeCount = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ok", &ExternalCommentLikeResponse::ok),
        JsonField::required(u"liked", &ExternalCommentLikeResponse::liked),
        JsonField::required(u"like_count", &ExternalCommentLikeResponse::likeCount),
    };
};
