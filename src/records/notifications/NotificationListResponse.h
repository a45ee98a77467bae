#pragma once

#include "AppNotification.h"

#include <QList>

// One page of "notifications/list.php".
struct NotificationListResponse
{
    QList<AppNotification> notifications;
    bool hasMore = false;

    static NotificationListResponse fromJson(const JsonObject &o);
};
