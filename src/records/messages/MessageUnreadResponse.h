#pragma once

#include "JsonFields.h"

// "messages/unread-count.php": the member's unread direct messages.
struct MessageUnreadResponse
{
    qint64 unread = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"unread", &MessageUnreadResponse::unread),
    };
};
