/*
 * Holds the bio as plain text under the one required key.
 */
#pragma once

#include "JsonFields.h"

#include <QString>

// The member's new bio.
struct SaveBioRequest
{
    QString bio;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"bio", &SaveBioRequest::bio),
    };
};
