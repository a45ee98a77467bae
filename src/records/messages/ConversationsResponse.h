/*
 * Wraps the conversation rows together with a flag for further pages.
 */
#pragma once

#include "Conversation.h"
#include "JsonFields.h"

#include <QList>

// "messages/conversations.php".
struct ConversationsResponse
{
    // Required, so an absent list is an error, not an empty inbox.
    QList<Conversation> conversations;
    bool hasMore = false;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"conversations", &ConversationsResponse::conversations),
        JsonField::required(u"has_more", &ConversationsResponse::hasMore),
    };
};
