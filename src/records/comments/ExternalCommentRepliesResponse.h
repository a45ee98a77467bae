/*
 * Wraps the replies under a mirrored comment in a record with one required list.
 */
#pragma once

#include "ExternalCommentReply.h"
#include "JsonFields.h"

#include <QList>

// "episode-comment-replies.php".
struct ExternalCommentRepliesResponse
{
    // May mix member replies and mirrored ones; `kind` tells them apart.
    QList<ExternalCommentReply> replies;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"replies", &ExternalCommentRepliesResponse::replies),
    };
};
