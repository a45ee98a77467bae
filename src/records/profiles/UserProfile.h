#pragma once

#include "JsonReader.h"

#include <QList>
#include <QString>
#include <optional>

// One badge the site has awarded a member. Colour, icon and time stay the site's text.
struct Badge
{
    QString badgeType;
    QString label;
    std::optional<QString> icon;
    std::optional<QString> color;
    std::optional<QString> desc;
    std::optional<QString> earnedAt;

    static Badge fromJson(const JsonObject &o);
};

// A member's public profile. The counters and the badge list have no default.
struct UserProfile
{
    QString uid;
    std::optional<QString> handle;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    std::optional<QString> bio;
    std::optional<QString> favoriteBand;
    std::optional<QString> favoriteGenre;
    qint64 followerCount = 0;
    qint64 followingCount = 0;
    QList<Badge> badges;
    std::optional<bool> deleted;

    static UserProfile fromJson(const JsonObject &o);
};
