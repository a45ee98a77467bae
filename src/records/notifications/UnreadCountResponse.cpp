/*
 * Reads the one required key straight into the returned aggregate.
 */
#include "UnreadCountResponse.h"

UnreadCountResponse UnreadCountResponse::fromJson(const JsonObject &o)
{
    return {o.required<qint64>(u"unread")};
}
