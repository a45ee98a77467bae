#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A reaction on a direct message; no reaction withdraws it.
struct MessageReactRequest
{
    qint64 messageId = 0;
    std::optional<QString> reaction;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"message_id", messageId);
        if (reaction)
            o.insert(u"reaction", *reaction);
        return o;
    }
};
