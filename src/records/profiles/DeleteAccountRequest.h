#pragma once

#include "JsonFields.h"

#include <QString>

// Deletes the signed-in member's account; the site asks for the word spelled out.
struct DeleteAccountRequest
{
    QString confirm = QStringLiteral("DELETE");

    static constexpr JsonFields jsonFields{
        JsonField::required(u"confirm", &DeleteAccountRequest::confirm),
    };
};
