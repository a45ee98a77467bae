/*
 * Pairs the two texts of a comment post with their wire keys in one constexpr table; both are
 * required.
 */
#pragma once

#include "JsonFields.h"

#include <QString>

// A site comment under an episode.
struct VideoCommentRequest
{
    QString videoId;
    QString body;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"videoId", &VideoCommentRequest::videoId),
        JsonField::required(u"body", &VideoCommentRequest::body),
    };
};
