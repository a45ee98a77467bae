#pragma once

#include <QJsonObject>
#include <QString>

// The member's vote on a topic: 1, -1, or 0 to take a vote back.
struct VoteRequest
{
    QString itemType;
    qint64 itemId = 0;
    qint64 value = 0;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"itemType", itemType);
        o.insert(u"itemId", itemId);
        o.insert(u"value", value);
        return o;
    }
};
