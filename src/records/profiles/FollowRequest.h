#pragma once

#include "JsonFields.h"

#include <QString>

// Follows a member, or unfollows one already followed: the site toggles.
struct FollowRequest
{
    QString uid;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"uid", &FollowRequest::uid),
    };
};
