#pragma once

#include "JsonReader.h"

#include <QJsonObject>

// The member's five notification switches, loaded and posted back whole. Every switch is
// required both ways: there is no per-switch default.
struct NotificationSettings
{
    bool notifyReplies = true;
    bool notifyLikes = true;
    bool notifyMentions = true;
    bool notifyAdmin = true;
    bool notifyFollows = true;

    static NotificationSettings fromJson(const JsonObject &o);
    QJsonObject toJson() const;
};
