/*
 * Pairs one page of notifications with a flag for further pages; an empty list and `hasMore` are
 * independent values.
 */
#pragma once

#include "AppNotification.h"
#include "JsonFields.h"

#include <QList>

// One page of "notifications/list.php".
struct NotificationListResponse
{
    QList<AppNotification> notifications;
    bool hasMore = false;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"notifications", &NotificationListResponse::notifications),
        JsonField::required(u"has_more", &NotificationListResponse::hasMore),
    };
};
