#pragma once

#include "JsonFields.h"

#include <QString>

// Marks one notification as read.
struct MarkReadSingleRequest
{
    qint64 id = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &MarkReadSingleRequest::id),
    };
};
