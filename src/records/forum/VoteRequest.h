#pragma once

#include "JsonFields.h"

#include <QString>

// The member's vote on a topic: 1, -1, or 0 to take a vote back.
struct VoteRequest
{
    QString itemType;
    qint64 itemId = 0;
    qint64 value = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"itemType", &VoteRequest::itemType),
        JsonField::required(u"itemId", &VoteRequest::itemId),
        JsonField::required(u"value", &VoteRequest::value),
    };
};
