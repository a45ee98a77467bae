#include "MyVotesResponse.h"

qint64 MyVotesResponse::topicVote(qint64 topicId) const
{
    return votes.value(QStringLiteral("topic_") + QString::number(topicId), 0);
}

MyVotesResponse MyVotesResponse::fromJson(const JsonObject &o)
{
    return {o.required<QHash<QString, qint64>>(u"votes")};
}
