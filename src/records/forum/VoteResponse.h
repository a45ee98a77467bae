#pragma once

#include "JsonReader.h"

// The member's vote and the item's score after a vote ("vazavar/vote.php").
struct VoteResponse
{
    bool ok = false;
    qint64 voteValue = 0;
    qint64 newScore = 0;

    static VoteResponse fromJson(const JsonObject &o);
};
