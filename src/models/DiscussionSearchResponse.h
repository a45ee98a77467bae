#pragma once

#include "VazaVarTopic.h"

#include <QList>

// The forum topics linked to one episode ("vazavar/topics.php" with "video_id").
struct DiscussionSearchResponse
{
    QList<VazaVarTopic> topics;

    static DiscussionSearchResponse fromJson(const JsonObject &o);
};
