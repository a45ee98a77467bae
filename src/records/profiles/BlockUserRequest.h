#pragma once

#include "JsonFields.h"

#include <QString>

// Blocks a member, or unblocks one already blocked.
struct BlockUserRequest
{
    QString uid;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"uid", &BlockUserRequest::uid),
    };
};
