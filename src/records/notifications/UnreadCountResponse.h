/*
 * Carries the unread count as a 64-bit number under one required key.
 */
#pragma once

#include "JsonFields.h"

// "notifications/unread-count.php".
struct UnreadCountResponse
{
    qint64 unread = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"unread", &UnreadCountResponse::unread),
    };
};
