#pragma once

#include "JsonFields.h"

#include <QString>

// Toggles the bookmark of a topic; the reply tells the new state.
struct SaveTopicBookmarkRequest
{
    qint64 topicId = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"topicId", &SaveTopicBookmarkRequest::topicId),
    };
};
