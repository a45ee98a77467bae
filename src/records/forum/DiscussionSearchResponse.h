#pragma once

#include "JsonFields.h"
#include "VazaVarTopic.h"

#include <QList>

// The forum topics linked to one episode ("vazavar/topics.php" with "video_id").
struct DiscussionSearchResponse
{
    QList<VazaVarTopic> topics;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"topics", &DiscussionSearchResponse::topics),
    };
};
