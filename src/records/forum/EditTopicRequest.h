#pragma once

#include <QJsonObject>
#include <QString>

// New title and text for a forum topic.
struct EditTopicRequest
{
    qint64 topicId = 0;
    QString title;
    QString body;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"topic_id", topicId);
        o.insert(u"title", title);
        o.insert(u"body", body);
        return o;
    }
};
