#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// A direct message to `receiver` (a member uid), optionally about an episode.
struct SendMessageRequest
{
    QString receiver;
    QString body;
    std::optional<QString> episodeId;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"receiver", &SendMessageRequest::receiver),
        JsonField::required(u"body", &SendMessageRequest::body),
        JsonField::optional(u"episode_id", &SendMessageRequest::episodeId),
    };
};
