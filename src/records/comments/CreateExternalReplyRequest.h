#pragma once

#include <QJsonObject>
#include <QString>

// A member reply under a mirrored comment.
struct CreateExternalReplyRequest
{
    QString source;
    QString parentExternalId;
    QString body;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"source", source);
        o.insert(u"parent_external_id", parentExternalId);
        o.insert(u"body", body);
        return o;
    }
};
