/*
 * Carries a message's id and its replacement text as JSON; both keys are required.
 */
#pragma once

#include "JsonFields.h"

#include <QString>

// New text for a direct message.
struct EditMessageRequest
{
    qint64 messageId = 0;
    QString body;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"message_id", &EditMessageRequest::messageId),
        JsonField::required(u"body", &EditMessageRequest::body),
    };
};
