#pragma once

#include "JsonFields.h"
#include "VazaVarTopic.h"

#include <QList>

// One page of "vazavar/topics.php" as the topic list reads it: every key is required.
struct TopicsResponse
{
    QList<VazaVarTopic> topics;
    int page = 0;
    int pages = 0;
    int total = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"topics", &TopicsResponse::topics),
        JsonField::required(u"page", &TopicsResponse::page),
        JsonField::required(u"pages", &TopicsResponse::pages),
        JsonField::required(u"total", &TopicsResponse::total),
    };
};

// The reply of "vazavar/check-handle.php".
struct HandleCheckResponse
{
    bool available = false;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"available", &HandleCheckResponse::available),
    };
};
