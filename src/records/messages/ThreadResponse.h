#pragma once

#include "Message.h"
#include "ThreadPartner.h"

#include <QList>

// One page of a message thread ("messages/thread.php"); `hasMore` tells that earlier
// messages exist.
struct ThreadResponse
{
    QList<Message> messages;
    ThreadPartner partner;
    bool isBlockedByMe = false;
    bool amIBlocked = false;
    bool hasMore = false;

    static ThreadResponse fromJson(const JsonObject &o);
};
