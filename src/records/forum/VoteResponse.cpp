/*
 * Reads the reply to a vote; all three keys are required.
 */
#include "VoteResponse.h"

VoteResponse VoteResponse::fromJson(const JsonObject &o)
{
    VoteResponse r;
    r.ok = o.required<bool>(u"ok");
    r.voteValue = o.required<qint64>(u"vote_value");
    r.newScore = o.required<qint64>(u"new_score");
    return r;
}
