/*
 * Reads the unread count from its single, required key.
 */
#include "MessageUnreadResponse.h"

MessageUnreadResponse MessageUnreadResponse::fromJson(const JsonObject &o)
{
    return {o.required<qint64>(u"unread")};
}
