#pragma once

#include "JsonReader.h"

#include <optional>

// Whether the member is subscribed to a topic; the server may leave out "ok".
struct SubscribeResponse
{
    std::optional<bool> ok;
    bool subscribed = false;

    bool failed() const { return ok == false; }

    static SubscribeResponse fromJson(const JsonObject &o);
};
