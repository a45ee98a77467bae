#pragma once

#include "JsonFields.h"

#include <QString>

// The member's chosen forum handle.
struct SaveHandleRequest
{
    QString handle;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"handle", &SaveHandleRequest::handle),
    };
};
