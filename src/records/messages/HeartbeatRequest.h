#pragma once

#include <QJsonObject>
#include <QString>

// The presence ping of an open message thread.
struct HeartbeatRequest
{
    bool ping = true;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"ping", ping);
        return o;
    }
};
