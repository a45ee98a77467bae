#pragma once

#include "JsonFields.h"

// The member's vote and the item's score after a vote ("vazavar/vote.php").
struct VoteResponse
{
    bool ok = false;
    qint64 voteValue = 0;
    qint64 newScore = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ok", &VoteResponse::ok),
        JsonField::required(u"vote_value", &VoteResponse::voteValue),
        JsonField::required(u"new_score", &VoteResponse::newScore),
    };
};
