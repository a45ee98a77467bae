/*
 * Holds the name as plain text; the key is display_name, with an underscore.
 */
#pragma once

#include "JsonFields.h"

#include <QString>

// The member's new display name.
struct SaveDisplayNameRequest
{
    QString displayName;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"display_name", &SaveDisplayNameRequest::displayName),
    };
};
