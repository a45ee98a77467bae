/*
 * Combines a page of messages with the partner and the block state.
 */
#pragma once

#include "JsonFields.h"
#include "Message.h"
#include "ThreadPartner.h"

#include <QList>

// One page of a message thread ("messages/thread.php"); `hasMore` tells that earlier
// messages exist.
struct ThreadResponse
{
    QList<Message> messages;
    ThreadPartner partner;
    // The two flags cover opposite directions and are read separately, so both can be true at
    // once.
    bool isBlockedByMe = false;
    bool amIBlocked = false;
    bool hasMore = false;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"messages", &ThreadResponse::messages),
        JsonField::required(u"partner", &ThreadResponse::partner),
        JsonField::required(u"is_blocked_by_me", &ThreadResponse::isBlockedByMe),
        JsonField::required(u"am_i_blocked", &ThreadResponse::amIBlocked),
        JsonField::required(u"has_more", &ThreadResponse::hasMore),
    };
};
