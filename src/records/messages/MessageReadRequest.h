#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Marks direct messages as read.
struct MessageReadRequest
{
    QList<qint64> ids;

    QJsonObject toJson() const
    {
        QJsonObject o;
        QJsonArray idsArray;
        for (qint64 id : ids)
            idsArray.append(id);
        o.insert(u"ids", idsArray);
        return o;
    }
};
