#pragma once

#include "VazaVarTopic.h"

// The topic the member has just created ("vazavar/create-topic.php").
struct CreateTopicResponse
{
    bool ok = false;
    VazaVarTopic topic;

    static CreateTopicResponse fromJson(const JsonObject &o);
};
