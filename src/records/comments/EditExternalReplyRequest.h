#pragma once

#include <QJsonObject>
#include <QString>

// New text for the member's reply under a mirrored comment.
struct EditExternalReplyRequest
{
    qint64 id = 0;
    QString body;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"id", id);
        o.insert(u"body", body);
        return o;
    }
};
