#pragma once

#include "JsonFields.h"

#include <QString>

// New title and text for a forum topic.
struct EditTopicRequest
{
    qint64 topicId = 0;
    QString title;
    QString body;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"topic_id", &EditTopicRequest::topicId),
        JsonField::required(u"title", &EditTopicRequest::title),
        JsonField::required(u"body", &EditTopicRequest::body),
    };
};
