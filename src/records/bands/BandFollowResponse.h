#pragma once

#include "JsonFields.h"

// The member's follow state of a band (GET "bands/follow.php").
struct BandFollowStatusResponse
{
    bool following = false;
    qint64 followerCount = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"following", &BandFollowStatusResponse::following),
        JsonField::required(u"follower_count", &BandFollowStatusResponse::followerCount),
    };
};

// Reply of a follow or unfollow (POST "bands/follow.php"); "ok": false is a failed action.
struct BandFollowResponse
{
    bool ok = false;
    bool following = false;
    qint64 followerCount = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ok", &BandFollowResponse::ok),
        JsonField::required(u"following", &BandFollowResponse::following),
        JsonField::required(u"follower_count", &BandFollowResponse::followerCount),
    };
};
