#pragma once

#include "JsonFields.h"

#include <QString>

// Toggles the subscription to a topic; the reply tells the new state.
struct SubscribeRequest
{
    qint64 topicId = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"topicId", &SubscribeRequest::topicId),
    };
};
