#pragma once

#include <QJsonObject>
#include <QString>

// New text for a direct message.
struct EditMessageRequest
{
    qint64 messageId = 0;
    QString body;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"message_id", messageId);
        o.insert(u"body", body);
        return o;
    }
};
