#pragma once

#include "JsonFields.h"

#include <QString>

// Marks every notification as read.
struct MarkReadAllRequest
{
    bool all = true;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"all", &MarkReadAllRequest::all),
    };
};
