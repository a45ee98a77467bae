#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// The acknowledgement of most write requests. Decoding never judges the values: a reply
// with "ok" false still decodes, and the caller treats it as a failed action.
struct GenericOKResponse
{
    std::optional<bool> ok;
    std::optional<QString> error;

    bool failed() const { return ok == false; }

    static constexpr JsonFields jsonFields{
        JsonField::optional(u"ok", &GenericOKResponse::ok),
        JsonField::optional(u"error", &GenericOKResponse::error),
    };
};
