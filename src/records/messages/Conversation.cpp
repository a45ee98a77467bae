/*
 * Reads one conversation row from JSON. The partner's uid, the online state, the last message's
 * text, time and ownership, and the unread count are required.
 */
#include "Conversation.h"

Conversation Conversation::fromJson(const JsonObject &o)
{
    Conversation c;
    c.partnerUID = o.required<QString>(u"partner_uid");
    // Handle, name and photo may all be missing, which leaves the uid as the one sure label.
    c.partnerHandle = o.optional<QString>(u"partner_handle");
    c.partnerName = o.optional<QString>(u"partner_name");
    c.partnerPhoto = o.optional<QString>(u"partner_photo");
    c.isOnline = o.required<bool>(u"is_online");
    c.lastMessage = o.required<QString>(u"last_message");
    c.lastMessageAt = o.required<QString>(u"last_message_at");
    c.lastMessageIsMine = o.required<bool>(u"last_message_is_mine");
    c.lastMessageStatus = o.optional<QString>(u"last_message_status");
    c.episodeID = o.optional<QString>(u"episode_id");
    c.unreadCount = o.required<qint64>(u"unread_count");
    return c;
}
