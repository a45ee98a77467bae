#pragma once

#include "VazaVarTopic.h"

#include <QList>

// One page of "vazavar/topics.php" as the topic list reads it: every key is required.
struct TopicsResponse
{
    QList<VazaVarTopic> topics;
    int page = 0;
    int pages = 0;
    int total = 0;

    static TopicsResponse fromJson(const JsonObject &o);
};

// The reply of "vazavar/check-handle.php".
struct HandleCheckResponse
{
    bool available = false;

    static HandleCheckResponse fromJson(const JsonObject &o);
};
