#pragma once

#include "JsonFields.h"

#include <QString>

// Toggles the member's like of an episode; the reply tells the new state.
struct VideoLikeRequest
{
    QString videoId;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"videoId", &VideoLikeRequest::videoId),
    };
};
