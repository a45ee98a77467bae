/*
 * Looks votes up by a built key: topic 42 is read from "topic_42", and 0 stands for no entry.
 */
#include "MyVotesResponse.h"

qint64 MyVotesResponse::topicVote(qint64 topicId) const
{
    return votes.value(QStringLiteral("topic_") + QString::number(topicId), 0);
}
