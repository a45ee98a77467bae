#pragma once

#include "JsonReader.h"

#include <optional>

// Whether the member has bookmarked a topic; the server may leave out "ok".
struct SaveTopicBookmarkResponse
{
    std::optional<bool> ok;
    bool saved = false;

    bool failed() const { return ok == false; }

    static SaveTopicBookmarkResponse fromJson(const JsonObject &o);
};
