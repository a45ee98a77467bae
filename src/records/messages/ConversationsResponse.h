#pragma once

#include "Conversation.h"

#include <QList>

// "messages/conversations.php".
struct ConversationsResponse
{
    QList<Conversation> conversations;
    bool hasMore = false;

    static ConversationsResponse fromJson(const JsonObject &o);
};
