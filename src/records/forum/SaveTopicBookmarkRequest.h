#pragma once

#include <QJsonObject>
#include <QString>

// Toggles the bookmark of a topic; the reply tells the new state.
struct SaveTopicBookmarkRequest
{
    qint64 topicId = 0;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"topicId", topicId);
        return o;
    }
};
