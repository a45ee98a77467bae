#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What one tab's row of the sidebar shows.
struct SidebarRowState
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarRowState)
    QML_UNCREATABLE("Made by the sidebar model")
    Q_PROPERTY(QString badge READ badgeText CONSTANT)
    Q_PROPERTY(bool dot MEMBER dot CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)
public:
    qint64 badge = 0; // the unread count; 0: no badge
    bool dot = false; // the new-content dot
    QString accessibleName;

    // The count whole, every digit (a double would round a 64-bit count); empty for no badge.
    QString badgeText() const { return badge == 0 ? QString() : QString::number(badge); }

    bool operator==(const SidebarRowState &) const = default;
};
