#pragma once

#include <QJsonObject>
#include <QString>

// Removal of the member's reply under a mirrored comment.
struct DeleteExternalReplyRequest
{
    qint64 id = 0;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"id", id);
        return o;
    }
};
