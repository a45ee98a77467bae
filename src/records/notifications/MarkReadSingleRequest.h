#pragma once

#include <QJsonObject>
#include <QString>

// Marks one notification as read.
struct MarkReadSingleRequest
{
    qint64 id = 0;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"id", id);
        return o;
    }
};
