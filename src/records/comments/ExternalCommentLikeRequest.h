#pragma once

#include <QJsonObject>
#include <QString>

// Toggles the like of a mirrored comment, named by its platform id and source.
struct ExternalCommentLikeRequest
{
    QString commentId;
    QString source;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"commentId", commentId);
        o.insert(u"source", source);
        return o;
    }
};
