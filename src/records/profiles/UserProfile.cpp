/*
 * Decodes a profile and its badges key by key. Identity, counters and the badge list are required,
 * while descriptive texts may be absent and then stay empty optionals.
 */
#include "UserProfile.h"

Badge Badge::fromJson(const JsonObject &o)
{
    Badge b;
    b.badgeType = o.required<QString>(u"badge_type");
    b.label = o.required<QString>(u"label");
    b.icon = o.optional<QString>(u"icon");
    b.color = o.optional<QString>(u"color");
    b.desc = o.optional<QString>(u"desc");
    b.earnedAt = o.optional<QString>(u"earned_at");
    return b;
}

UserProfile UserProfile::fromJson(const JsonObject &o)
{
    UserProfile p;
    p.uid = o.required<QString>(u"uid");
    p.handle = o.optional<QString>(u"handle");
    p.displayName = o.optional<QString>(u"display_name");
    p.photoURL = o.optional<QString>(u"photo_url");
    p.bio = o.optional<QString>(u"bio");
    p.favoriteBand = o.optional<QString>(u"favorite_band");
    p.favoriteGenre = o.optional<QString>(u"favorite_genre");
    p.followerCount = o.required<qint64>(u"follower_count");
    p.followingCount = o.required<qint64>(u"following_count");
    // A member without badges needs an empty list here; leaving the key out is not the same.
    p.badges = o.required<QList<Badge>>(u"badges");
    // Keeps three states apart: absent, false and true.
    p.deleted = o.optional<bool>(u"deleted");
    return p;
}
