#pragma once

#include <QJsonObject>
#include <QString>

// Marks every notification as read.
struct MarkReadAllRequest
{
    bool all = true;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"all", all);
        return o;
    }
};
