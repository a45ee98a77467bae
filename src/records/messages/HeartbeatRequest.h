#pragma once

#include "JsonFields.h"

#include <QString>

// The presence ping of an open message thread.
struct HeartbeatRequest
{
    bool ping = true;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ping", &HeartbeatRequest::ping),
    };
};
