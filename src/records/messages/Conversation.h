/*
 * Holds one conversation row with its JSON table, an identity and an equality. Identity rests on
 * the partner's uid alone, while equality looks at the whole row.
 */
#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// One row of the conversation list, identified by the partner's uid. Times stay the site's
// text; nothing defaults.
struct Conversation
{
    QString partnerUID;
    // Optional, so a partner without a handle does not fail the row.
    std::optional<QString> partnerHandle;
    std::optional<QString> partnerName;
    std::optional<QString> partnerPhoto;
    bool isOnline = false;
    QString lastMessage;
    // Kept as text, so ordering rows by time would need parsing or trust in the site's format.
    QString lastMessageAt;
    bool lastMessageIsMine = false;
    std::optional<QString> lastMessageStatus;
    std::optional<QString> episodeID;
    qint64 unreadCount = 0;

    QString id() const { return partnerUID; }

    // Compares every member: two rows with the same id() differ once unreadCount goes from 2 to 3
    // or isOnline flips. Use id() to find a row and this to see whether it changed.
    bool operator==(const Conversation &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"partner_uid", &Conversation::partnerUID),
        JsonField::optional(u"partner_handle", &Conversation::partnerHandle),
        JsonField::optional(u"partner_name", &Conversation::partnerName),
        JsonField::optional(u"partner_photo", &Conversation::partnerPhoto),
        JsonField::required(u"is_online", &Conversation::isOnline),
        JsonField::required(u"last_message", &Conversation::lastMessage),
        JsonField::required(u"last_message_at", &Conversation::lastMessageAt),
        JsonField::required(u"last_message_is_mine", &Conversation::lastMessageIsMine),
        JsonField::optional(u"last_message_status", &Conversation::lastMessageStatus),
        JsonField::optional(u"episode_id", &Conversation::episodeID),
        JsonField::required(u"unread_count", &Conversation::unreadCount),
    };
};
