#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The values a forum topic's page shows beside its comments.

// A reaction chip of a topic or a comment: its count as a double for QML, which has no 64-bit
// integer, and as text with every digit; `own` marks the member's own reaction.
struct ReactionChip
{
    Q_GADGET
    QML_VALUE_TYPE(reactionChip)
    QML_UNCREATABLE("Made by the topic page's model")
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString emoji MEMBER emoji CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(double count MEMBER count CONSTANT)
    Q_PROPERTY(QString countText MEMBER countText CONSTANT)
    Q_PROPERTY(bool own MEMBER own CONSTANT)
public:
    QString key;
    QString emoji;
    QString label;
    double count = 0;
    QString countText;
    bool own = false;

    bool operator==(const ReactionChip &) const = default;
};

// An episode the topic is about; the picture only from the web.
struct RelatedEpisodeCard
{
    Q_GADGET
    QML_VALUE_TYPE(relatedEpisodeCard)
    QML_UNCREATABLE("Made by the topic page's model")
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QUrl thumbnail MEMBER thumbnail CONSTANT)
    Q_PROPERTY(bool hasThumbnail MEMBER hasThumbnail CONSTANT)
    Q_PROPERTY(QString matchReason MEMBER matchReason CONSTANT)
    Q_PROPERTY(bool hasMatchReason MEMBER hasMatchReason CONSTANT)
public:
    QString title;
    QUrl thumbnail;
    bool hasThumbnail = false;
    QString matchReason;
    bool hasMatchReason = false;

    bool operator==(const RelatedEpisodeCard &) const = default;
};

// A topic like the one shown: "author · when ·" as its meta line.
struct RelatedTopicCard
{
    Q_GADGET
    QML_VALUE_TYPE(relatedTopicCard)
    QML_UNCREATABLE("Made by the topic page's model")
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QUrl avatar MEMBER avatar CONSTANT)
    Q_PROPERTY(QString meta MEMBER meta CONSTANT)
    Q_PROPERTY(QString commentCount MEMBER commentCount CONSTANT)
public:
    QString title;
    QUrl avatar; // empty: the placeholder
    QString meta;
    QString commentCount;

    bool operator==(const RelatedTopicCard &) const = default;
};
