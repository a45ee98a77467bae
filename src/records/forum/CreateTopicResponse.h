#pragma once

#include "JsonFields.h"
#include "VazaVarTopic.h"

// The topic the member has just created ("vazavar/create-topic.php").
struct CreateTopicResponse
{
    bool ok = false;
    VazaVarTopic topic;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"ok", &CreateTopicResponse::ok),
        JsonField::required(u"topic", &CreateTopicResponse::topic),
    };
};
