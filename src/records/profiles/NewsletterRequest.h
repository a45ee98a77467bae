#pragma once

#include "JsonFields.h"

#include <QString>

// Subscribes the address to the newsletter or unsubscribes it; both keys always go out.
struct NewsletterRequest
{
    QString email;
    bool subscribe = false;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"email", &NewsletterRequest::email),
        JsonField::required(u"subscribe", &NewsletterRequest::subscribe),
    };
};
