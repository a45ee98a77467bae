#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A direct message to `receiver` (a member uid), optionally about an episode.
struct SendMessageRequest
{
    QString receiver;
    QString body;
    std::optional<QString> episodeId;

    QJsonObject toJson() const
    {
        QJsonObject o;
        o.insert(u"receiver", receiver);
        o.insert(u"body", body);
        if (episodeId)
            o.insert(u"episode_id", *episodeId);
        return o;
    }
};
