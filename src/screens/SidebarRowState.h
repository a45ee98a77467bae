#pragma once

#include <QObject>
#include <QString>

// What one tab's row of the sidebar shows.
struct SidebarRowState
{
    Q_GADGET
    Q_PROPERTY(double badge READ badgeNumber CONSTANT) // QML has no 64-bit integer type
    Q_PROPERTY(bool dot MEMBER dot CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)
public:
    qint64 badge = 0; // the unread count; 0: no badge
    bool dot = false; // the new-content dot
    QString accessibleName;

    double badgeNumber() const { return double(badge); }

    bool operator==(const SidebarRowState &) const = default;
};
