#pragma once

#include <QJsonObject>
#include <QString>

// Blocks a member, or unblocks one already blocked.
struct BlockUserRequest
{
    QString uid;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"uid", uid);
        return o;
    }
};
