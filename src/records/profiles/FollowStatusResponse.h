#pragma once

#include "JsonFields.h"

// "vazavar/follow-status.php": whether the signed-in member follows the one asked about.
struct FollowStatusResponse
{
    bool following = false;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"following", &FollowStatusResponse::following),
    };
};
