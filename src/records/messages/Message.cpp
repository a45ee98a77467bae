/*
 * Reads a direct message from JSON together with its attached episode and reactions. The nested
 * objects are read by the types defined alongside it, so a reaction without a uid is a decoding
 * error.
 */
#include "Message.h"

MessageReaction MessageReaction::fromJson(const JsonObject &o)
{
    MessageReaction r;
    r.uid = o.required<QString>(u"uid");
    r.reaction = o.required<QString>(u"reaction");
    return r;
}

MessageEpisode MessageEpisode::fromJson(const JsonObject &o)
{
    MessageEpisode e;
    e.title = o.required<QString>(u"title");
    e.thumbnail = o.optional<QString>(u"thumbnail");
    return e;
}

Message Message::fromJson(const JsonObject &o)
{
    Message m;
    m.id = o.required<qint64>(u"id");
    m.senderUID = o.required<QString>(u"sender_uid");
    m.body = o.required<QString>(u"body");
    m.isMine = o.required<bool>(u"is_mine");
    m.isRead = o.required<bool>(u"is_read");
    m.status = o.optional<QString>(u"status");
    m.deliveredAt = o.optional<QString>(u"delivered_at");
    m.episodeID = o.optional<QString>(u"episode_id");
    m.episode = o.optional<MessageEpisode>(u"episode");
    // Left empty when unsent, so check for a value before looping over the reactions.
    m.reactions = o.optional<QList<MessageReaction>>(u"reactions");
    m.wasEdited = o.optional<bool>(u"was_edited");
    // Read independently of was_edited; neither key requires the other.
    m.editedAt = o.optional<QString>(u"edited_at");
    m.createdAt = o.required<QString>(u"created_at");
    return m;
}
