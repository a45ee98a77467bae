/*
 * Converts the five switches from and to JSON under the same five keys, so what toJson writes has
 * the shape fromJson reads.
 */
#include "NotificationSettings.h"

NotificationSettings NotificationSettings::fromJson(const JsonObject &o)
{
    NotificationSettings s;
    s.notifyReplies = o.required<bool>(u"notify_replies");
    s.notifyLikes = o.required<bool>(u"notify_likes");
    s.notifyMentions = o.required<bool>(u"notify_mentions");
    s.notifyAdmin = o.required<bool>(u"notify_admin");
    s.notifyFollows = o.required<bool>(u"notify_follows");
    return s;
}

QJsonObject NotificationSettings::toJson() const
{
    // False switches are written too, so turning one off is sent as a value, not as a missing key.
    return {{QStringLiteral("notify_replies"), notifyReplies},
            {QStringLiteral("notify_likes"), notifyLikes},
            {QStringLiteral("notify_mentions"), notifyMentions},
            {QStringLiteral("notify_admin"), notifyAdmin},
            {QStringLiteral("notify_follows"), notifyFollows}};
}
