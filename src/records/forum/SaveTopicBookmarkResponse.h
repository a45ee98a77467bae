#pragma once

#include "JsonFields.h"

#include <optional>

// Whether the member has bookmarked a topic; the server may leave out "ok".
struct SaveTopicBookmarkResponse
{
    std::optional<bool> ok;
    bool saved = false;

    bool failed() const { return ok == false; }

    static constexpr JsonFields jsonFields{
        JsonField::optional(u"ok", &SaveTopicBookmarkResponse::ok),
        JsonField::required(u"saved", &SaveTopicBookmarkResponse::saved),
    };
};
