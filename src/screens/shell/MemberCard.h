#pragma once

#include "MemberCardBadge.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The signed-in member's card in the sidebar's footer: the two counts and the first badges.
struct MemberCard
{
    Q_GADGET
    QML_VALUE_TYPE(memberCard)
    QML_UNCREATABLE("Made by the sidebar model")
    Q_PROPERTY(qint64 followerCount MEMBER followerCount CONSTANT)
    Q_PROPERTY(qint64 followingCount MEMBER followingCount CONSTANT)
    // The counts as the card writes them: whole, every digit, as a double could not keep them.
    Q_PROPERTY(QString followerCountText READ followerCountText CONSTANT)
    Q_PROPERTY(QString followingCountText READ followingCountText CONSTANT)
    Q_PROPERTY(QList<MemberCardBadge> badges MEMBER badges CONSTANT)
    Q_PROPERTY(qint64 moreBadges MEMBER moreBadges CONSTANT)
public:
    qint64 followerCount = 0;
    qint64 followingCount = 0;
    QList<MemberCardBadge> badges; // the ones shown
    qint64 moreBadges = 0;         // how many are left out

    QString followerCountText() const { return QString::number(followerCount); }
    QString followingCountText() const { return QString::number(followingCount); }

    bool operator==(const MemberCard &) const = default;
};
