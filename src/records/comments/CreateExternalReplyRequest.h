/*
 * Holds the body of a reply request, with a table that maps its three members to their JSON keys.
 */
#pragma once

#include "JsonFields.h"

#include <QString>

// A member reply under a mirrored comment.
struct CreateExternalReplyRequest
{
    QString source;
    // The platform's id of the parent comment, text unlike the site's numeric ids; it goes with
    // `source`.
    QString parentExternalId;
    QString body;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"source", &CreateExternalReplyRequest::source),
        JsonField::required(u"parent_external_id", &CreateExternalReplyRequest::parentExternalId),
        JsonField::required(u"body", &CreateExternalReplyRequest::body),
    };
};
