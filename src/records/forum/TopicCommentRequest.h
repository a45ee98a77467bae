#pragma once

#include <QJsonObject>
#include <QString>

// A comment on a forum topic.
struct TopicCommentRequest
{
    qint64 topicId = 0;
    QString body;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"topicId", topicId);
        o.insert(u"body", body);
        return o;
    }
};
