/*
 * Fills the three counts by position, so the order here must follow the field declarations.
 */
#include "WhatsNewResponse.h"

WhatsNewResponse WhatsNewResponse::fromJson(const JsonObject &o)
{
    return {o.optional<qint64>(u"new_episodes"), o.optional<qint64>(u"new_photos"),
            o.optional<qint64>(u"new_topics")};
}
