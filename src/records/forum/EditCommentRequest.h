/*
 * Pairs a comment's id with its replacement text; both are required, and the id key is snake_case.
 */
#pragma once

#include "JsonFields.h"

#include <QString>

// New text for a forum comment.
struct EditCommentRequest
{
    qint64 commentId = 0;
    QString body;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"comment_id", &EditCommentRequest::commentId),
        JsonField::required(u"body", &EditCommentRequest::body),
    };
};
