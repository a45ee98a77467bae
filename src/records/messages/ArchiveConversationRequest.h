#pragma once

#include "JsonFields.h"

#include <QString>

// Archives the conversation with one partner.
struct ArchiveConversationRequest
{
    QString partnerUid;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"partner_uid", &ArchiveConversationRequest::partnerUid),
    };
};
