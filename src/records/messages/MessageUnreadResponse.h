#pragma once

#include "JsonReader.h"

// "messages/unread-count.php": the member's unread direct messages.
struct MessageUnreadResponse
{
    qint64 unread = 0;

    static MessageUnreadResponse fromJson(const JsonObject &o);
};
