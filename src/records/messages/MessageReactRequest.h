#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// A reaction on a direct message; no reaction withdraws it.
struct MessageReactRequest
{
    qint64 messageId = 0;
    std::optional<QString> reaction;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"message_id", &MessageReactRequest::messageId),
        JsonField::optional(u"reaction", &MessageReactRequest::reaction),
    };
};
