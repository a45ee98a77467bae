#pragma once

#include "TaskKeeper.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class APIClient;

// The member's vote on a topic and the score shown beside it, for the topic page. One vote at a
// time: shown at once, the site's reply wins, a failure restores what was shown before. The
// page's loads hand in the vote and the score they read; while a vote is in flight they wait for
// it to fail, and once one has been answered they no longer apply.
class TopicVote : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a topic page")
    Q_PROPERTY(double myVote READ myVoteValue NOTIFY changed)
    Q_PROPERTY(double displayScore READ displayScoreValue NOTIFY changed)
    Q_PROPERTY(QString displayScoreText READ displayScoreText NOTIFY changed) // every digit
    Q_PROPERTY(bool isVoting READ isVoting NOTIFY changed)
    Q_PROPERTY(bool canVote READ canVote NOTIFY changed)
public:
    TopicVote(APIClient *client, qint64 topicId, QObject *parent = nullptr);

    qint64 myVote() const { return m_myVote; }
    qint64 displayScore() const { return m_displayScore; }
    bool isVoting() const { return m_isVoting; }
    bool canVote() const { return m_isSignedIn && !m_isVoting; }

    // Only a signed-in member votes.
    void setSignedIn(bool signedIn);
    // A load's vote or score, or both.
    void applyLoaded(std::optional<qint64> vote, std::optional<qint64> score);

    // The vote arrows: a second press on the member's own direction takes the vote back.
    Q_INVOKABLE void voteUp() { m_tasks.start(vote(m_myVote == 1 ? 0 : 1)); }
    Q_INVOKABLE void voteDown() { m_tasks.start(vote(m_myVote == -1 ? 0 : -1)); }
    QCoro::Task<void> vote(qint64 value);

Q_SIGNALS:
    void changed();

private:
    double myVoteValue() const { return double(m_myVote); }
    double displayScoreValue() const { return double(m_displayScore); }
    QString displayScoreText() const { return QString::number(m_displayScore); }

    QPointer<APIClient> m_client;
    const qint64 m_topicId;
    bool m_isSignedIn = false;
    qint64 m_myVote = 0;
    qint64 m_displayScore = 0;
    bool m_isVoting = false;
    // The loads' vote and score that came while a vote was in flight, and whether a vote reply
    // has been applied: then the older loaded values no longer apply.
    std::optional<qint64> m_loadedVoteDuringVote;
    std::optional<qint64> m_loadedScoreDuringVote;
    bool m_voteApplied = false;
    TaskKeeper m_tasks{this};
};
