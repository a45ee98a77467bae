#pragma once

#include "JsonReader.h"

// "notifications/unread-count.php".
struct UnreadCountResponse
{
    qint64 unread = 0;

    static UnreadCountResponse fromJson(const JsonObject &o);
};
