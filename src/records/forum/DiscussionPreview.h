#pragma once

#include "VazaVarTopic.h"

#include <QObject>
#include <QString>

// What the episode page's discussion card shows of the episode's forum topic.
struct DiscussionPreview
{
    Q_GADGET
    Q_PROPERTY(qint64 topicId MEMBER topicId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(qint64 commentCount MEMBER commentCount CONSTANT)
    Q_PROPERTY(qint64 voteScore MEMBER voteScore CONSTANT)
    // The counts as the card writes them: whole, every digit, as a double could not keep them.
    Q_PROPERTY(QString commentCountText READ commentCountText CONSTANT)
    Q_PROPERTY(QString voteScoreText READ voteScoreText CONSTANT)
public:
    qint64 topicId = 0;
    QString title;
    qint64 commentCount = 0;
    qint64 voteScore = 0; // may be negative

    QString commentCountText() const { return QString::number(commentCount); }
    QString voteScoreText() const { return QString::number(voteScore); }

    static DiscussionPreview from(const VazaVarTopic &topic)
    {
        return {topic.id, topic.title, topic.commentCount, topic.voteScore};
    }
    bool operator==(const DiscussionPreview &) const = default;
};
