#pragma once

#include "JsonFields.h"

#include <optional>

// Whether the member is subscribed to a topic; the server may leave out "ok".
struct SubscribeResponse
{
    std::optional<bool> ok;
    bool subscribed = false;

    bool failed() const { return ok == false; }

    static constexpr JsonFields jsonFields{
        JsonField::optional(u"ok", &SubscribeResponse::ok),
        JsonField::required(u"subscribed", &SubscribeResponse::subscribed),
    };
};
