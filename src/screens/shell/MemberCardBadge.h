#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One badge circle of the member card.
struct MemberCardBadge
{
    Q_GADGET
    QML_VALUE_TYPE(memberCardBadge)
    QML_UNCREATABLE("Made by the sidebar model")
    Q_PROPERTY(QString badgeType MEMBER badgeType CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
public:
    QString badgeType;
    QString label; // the tooltip
    QString text;  // inside the circle
    QColor color;  // invalid: the border colour

    bool operator==(const MemberCardBadge &) const = default;
};
