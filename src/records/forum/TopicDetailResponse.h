/*
 * Wraps one detailed topic under the required key "topic", leaving its fields to the nested type.
 */
#pragma once

#include "JsonFields.h"
#include "VazaVarTopicDetail.h"

// The reply of "vazavar/topic.php".
struct TopicDetailResponse
{
    VazaVarTopicDetail topic;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"topic", &TopicDetailResponse::topic),
    };
};
