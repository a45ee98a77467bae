/*
 * Carries the topic id and text of a new comment; its id key is camelCase, unlike the edit
 * request's.
 */
#pragma once

#include "JsonFields.h"

#include <QString>

// A comment on a forum topic.
struct TopicCommentRequest
{
    qint64 topicId = 0;
    QString body;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"topicId", &TopicCommentRequest::topicId),
        JsonField::required(u"body", &TopicCommentRequest::body),
    };
};
