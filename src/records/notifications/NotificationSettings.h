#pragma once

#include "JsonFields.h"

// The member's five notification switches, loaded and posted back whole. Every switch is
// required both ways: there is no per-switch default.
struct NotificationSettings
{
    bool notifyReplies = true;
    bool notifyLikes = true;
    bool notifyMentions = true;
    bool notifyAdmin = true;
    bool notifyFollows = true;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"notify_replies", &NotificationSettings::notifyReplies),
        JsonField::required(u"notify_likes", &NotificationSettings::notifyLikes),
        JsonField::required(u"notify_mentions", &NotificationSettings::notifyMentions),
        JsonField::required(u"notify_admin", &NotificationSettings::notifyAdmin),
        JsonField::required(u"notify_follows", &NotificationSettings::notifyFollows),
    };
};
