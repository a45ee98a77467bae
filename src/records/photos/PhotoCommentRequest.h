#pragma once

#include <QJsonObject>
#include <QString>

// A comment under a fan photo.
struct PhotoCommentRequest
{
    qint64 photoId = 0;
    QString body;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"photo_id", photoId);
        o.insert(u"body", body);
        return o;
    }
};
