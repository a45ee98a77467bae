#pragma once

#include "MemberCardBadge.h"

#include <QList>
#include <QObject>

// The signed-in member's card in the sidebar's footer: the two counts and the first badges.
struct MemberCard
{
    Q_GADGET
    Q_PROPERTY(qint64 followerCount MEMBER followerCount CONSTANT)
    Q_PROPERTY(qint64 followingCount MEMBER followingCount CONSTANT)
    Q_PROPERTY(QList<MemberCardBadge> badges MEMBER badges CONSTANT)
    Q_PROPERTY(qint64 moreBadges MEMBER moreBadges CONSTANT)
public:
    qint64 followerCount = 0;
    qint64 followingCount = 0;
    QList<MemberCardBadge> badges; // the ones shown
    qint64 moreBadges = 0;         // how many are left out

    bool operator==(const MemberCard &) const = default;
};
