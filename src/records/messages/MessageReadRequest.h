#pragma once

#include "JsonFields.h"

#include <QList>

// Marks direct messages as read.
struct MessageReadRequest
{
    QList<qint64> ids;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ids", &MessageReadRequest::ids),
    };
};
