/*
 * Two value records with their JSON key tables: a profile, and the badges it holds in a list. A
 * profile owns its badges by value, so copying one needs no care for lifetimes. Each table entry
 * ties a key to a member pointer, so renaming a member leaves the wire key as it is.
 */
#pragma once

#include "JsonFields.h"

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

    // Only the type and the label are required, so code that draws a badge has to cope with a
    // missing icon, colour, description or time.
    static constexpr JsonFields jsonFields{
        JsonField::required(u"badge_type", &Badge::badgeType),
        JsonField::required(u"label", &Badge::label),
        JsonField::optional(u"icon", &Badge::icon),
        JsonField::optional(u"color", &Badge::color),
        JsonField::optional(u"desc", &Badge::desc),
        JsonField::optional(u"earned_at", &Badge::earnedAt),
    };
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
    // The zero is only the value of a freshly built object; the key is required when a profile is
    // read.
    qint64 followerCount = 0;
    qint64 followingCount = 0;
    QList<Badge> badges;
    // An empty optional means the key was not sent, so test the value as well as its presence: a
    // present false also makes the optional itself true.
    std::optional<bool> deleted;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"uid", &UserProfile::uid),
        JsonField::optional(u"handle", &UserProfile::handle),
        JsonField::optional(u"display_name", &UserProfile::displayName),
        JsonField::optional(u"photo_url", &UserProfile::photoURL),
        JsonField::optional(u"bio", &UserProfile::bio),
        JsonField::optional(u"favorite_band", &UserProfile::favoriteBand),
        JsonField::optional(u"favorite_genre", &UserProfile::favoriteGenre),
        JsonField::required(u"follower_count", &UserProfile::followerCount),
        JsonField::required(u"following_count", &UserProfile::followingCount),
        JsonField::required(u"badges", &UserProfile::badges),
        JsonField::optional(u"deleted", &UserProfile::deleted),
    };
};
