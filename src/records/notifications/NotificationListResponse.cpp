/*
 * Builds a page of notifications from two required keys, so neither falls back silently.
 */
#include "NotificationListResponse.h"

NotificationListResponse NotificationListResponse::fromJson(const JsonObject &o)
{
    NotificationListResponse r;
    r.notifications = o.required<QList<AppNotification>>(u"notifications");
    r.hasMore = o.required<bool>(u"has_more");
    return r;
}
