#pragma once

#include <QJsonObject>
#include <QString>

// The member's new display name.
struct SaveDisplayNameRequest
{
    QString displayName;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"display_name", displayName);
        return o;
    }
};
