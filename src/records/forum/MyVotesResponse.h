#pragma once

#include "JsonFields.h"

#include <QHash>
#include <QString>

// The signed-in member's votes in one topic ("vazavar/my-votes.php"), keyed by the server.
struct MyVotesResponse
{
    QHash<QString, qint64> votes;

    // The member's vote on a topic, under "topic_<id>"; no entry means no vote.
    qint64 topicVote(qint64 topicId) const;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"votes", &MyVotesResponse::votes),
    };
};
