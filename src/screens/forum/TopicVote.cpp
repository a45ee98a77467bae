/*
 * Sends a vote in a coroutine that changes the shown score first and settles it once the outcome
 * is known. Values a load brings in the meantime are parked: a good reply discards them, a failure
 * prefers them to the remembered ones. The voting flag guards this, being set before the first
 * suspension and cleared after the outcome is applied, so no second vote starts in between.
 */
#include "TopicVote.h"

#include "APIClient.h"
#include "AppError.h"
#include "ScreensLogging.h"
#include "VoteRequest.h"
#include "VoteResponse.h"

#include <limits>

namespace {

qint64 saturatingAdd(qint64 a, qint64 b)
{
    // Overflow needs two operands of the same sign, so the sign of b tells which end of the range
    // to stop at.
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

TopicVote::TopicVote(APIClient *client, qint64 topicId, QObject *parent)
    : QObject(parent), m_client(client), m_topicId(topicId)
{}

void TopicVote::setSignedIn(bool signedIn)
{
    m_isSignedIn = signedIn;
    Q_EMIT changed();
}

// The loaded score and vote are older than a vote in flight or one the site has answered:
// they wait for a failing vote to restore them, and otherwise give way.
void TopicVote::applyLoaded(std::optional<qint64> vote, std::optional<qint64> score)
{
    if (m_isVoting) {
        // Parked one by one, so a later load that brings just a score keeps the vote parked before
        // it.
        if (vote)
            m_loadedVoteDuringVote = vote;
        if (score)
            m_loadedScoreDuringVote = score;
        return;
    }
    if (m_voteApplied)
        return;
    if (vote)
        m_myVote = *vote;
    if (score)
        m_displayScore = *score;
    Q_EMIT changed();
}

QCoro::Task<void> TopicVote::vote(qint64 value)
{
    if (m_isVoting || !m_isSignedIn)
        co_return;
    // This object may be destroyed during the await, so members are not touched afterwards until
    // self has been checked.
    const QPointer<TopicVote> self(this);
    const QPointer<APIClient> client = m_client;
    const qint64 rememberedVote = m_myVote;
    const qint64 rememberedScore = m_displayScore;
    m_loadedVoteDuringVote.reset();
    m_loadedScoreDuringVote.reset();
    m_isVoting = true;
    // The old vote leaves the score as the new one enters: a score of 10 with vote 1 changed to -1
    // gives 10 + (-1 - 1) = 8.
    m_displayScore = saturatingAdd(m_displayScore, saturatingAdd(value, -m_myVote));
    m_myVote = value;
    Q_EMIT changed();
    std::optional<VoteResponse> reply;
    try {
        // A client that is gone takes the path of a failed request: caught below, with the shown
        // values restored.
        if (!client)
            throw CancelledError();
        auto request = client->post<VoteResponse>(
            QStringLiteral("vazavar/vote.php"), VoteRequest{QStringLiteral("topic"), m_topicId, value}, true);
        reply = co_await request;
    } catch (...) {
        qCDebug(lcScreens, "Topic: the vote was not sent: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
    if (!self)
        co_return;
    if (reply && reply->ok) {
        m_displayScore = reply->newScore;
        m_myVote = reply->voteValue;
        m_voteApplied = true;
    } else {
        m_myVote = m_loadedVoteDuringVote.value_or(rememberedVote);
        m_displayScore = m_loadedScoreDuringVote.value_or(rememberedScore);
    }
    m_loadedVoteDuringVote.reset();
    m_loadedScoreDuringVote.reset();
    m_isVoting = false;
    Q_EMIT changed();
}
