#pragma once

#include <QJsonObject>
#include <QString>

// A site comment under an episode.
struct VideoCommentRequest
{
    QString videoId;
    QString body;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"videoId", videoId);
        o.insert(u"body", body);
        return o;
    }
};
