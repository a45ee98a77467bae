#pragma once

#include <QJsonObject>
#include <QString>

// Toggles the member's like of an episode; the reply tells the new state.
struct VideoLikeRequest
{
    QString videoId;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"videoId", videoId);
        return o;
    }
};
