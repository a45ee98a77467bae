#pragma once

#include <QJsonObject>
#include <QString>

// The member's chosen forum handle.
struct SaveHandleRequest
{
    QString handle;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"handle", handle);
        return o;
    }
};
