#pragma once

#include "JsonReader.h"

// The member's follow state of a band (GET "bands/follow.php").
struct BandFollowStatusResponse
{
    bool following = false;
    qint64 followerCount = 0;

    static BandFollowStatusResponse fromJson(const JsonObject &o);
};

// Reply of a follow or unfollow (POST "bands/follow.php"); "ok": false is a failed action.
struct BandFollowResponse
{
    bool ok = false;
    bool following = false;
    qint64 followerCount = 0;

    static BandFollowResponse fromJson(const JsonObject &o);
};
