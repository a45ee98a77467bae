#pragma once

#include "JsonReader.h"

#include <QString>
#include <optional>

// One row of the conversation list, identified by the partner's uid. Times stay the site's
// text; nothing defaults.
struct Conversation
{
    QString partnerUID;
    std::optional<QString> partnerHandle;
    std::optional<QString> partnerName;
    std::optional<QString> partnerPhoto;
    bool isOnline = false;
    QString lastMessage;
    QString lastMessageAt;
    bool lastMessageIsMine = false;
    std::optional<QString> lastMessageStatus;
    std::optional<QString> episodeID;
    qint64 unreadCount = 0;

    QString id() const { return partnerUID; }

    static Conversation fromJson(const JsonObject &o);
};
