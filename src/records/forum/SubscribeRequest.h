#pragma once

#include <QJsonObject>
#include <QString>

// Toggles the subscription to a topic; the reply tells the new state.
struct SubscribeRequest
{
    qint64 topicId = 0;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"topicId", topicId);
        return o;
    }
};
