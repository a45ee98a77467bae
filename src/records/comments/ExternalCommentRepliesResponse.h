#pragma once

#include "ExternalCommentReply.h"

#include <QList>

// "episode-comment-replies.php".
struct ExternalCommentRepliesResponse
{
    QList<ExternalCommentReply> replies;

    static ExternalCommentRepliesResponse fromJson(const JsonObject &o);
};
