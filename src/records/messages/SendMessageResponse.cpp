/*
 * Reads the reply to a sent message, then the stored message nested in it.
 */
#include "SendMessageResponse.h"

SentMessage SentMessage::fromJson(const JsonObject &o)
{
    SentMessage m;
    m.id = o.required<qint64>(u"id");
    m.body = o.required<QString>(u"body");
    m.episodeID = o.optional<QString>(u"episode_id");
    m.createdAt = o.required<QString>(u"created_at");
    return m;
}

SendMessageResponse SendMessageResponse::fromJson(const JsonObject &o)
{
    SendMessageResponse r;
    r.ok = o.required<bool>(u"ok");
    // Required whatever ok says, so a reply lacking the message fails to decode.
    r.message = o.required<SentMessage>(u"message");
    return r;
}
