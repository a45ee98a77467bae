/*
 * Value structs that carry finished display data from HomeViewModel to the section list models.
 * The view model's refresh methods build a new list of one row type from loaded records or the
 * watch history and hand it over whole through setRows. A change in the source data therefore
 * reaches the screen as a new list, not as an edit to a row.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// The rows of the home screen's sections; each property is a role the section's delegates read.

struct HomeContinueWatchingRow
{
    Q_GADGET
    Q_PROPERTY(QString videoId MEMBER videoId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QUrl thumbnail MEMBER thumbnail CONSTANT)
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)
public:
    QString videoId;
    QString title;
    QUrl thumbnail;
    // A fraction taken from the history entry without clamping; HomeViewModel::progressBarWidth
    // turns it into a width.
    double progress = 0;
    QString accessibleName;

    // Compares every member, so two row lists are equal only when nothing the delegates read has
    // changed. A new member joins the comparison by itself.
    bool operator==(const HomeContinueWatchingRow &) const = default;
};

struct HomeTrendingRow
{
    Q_GADGET
    Q_PROPERTY(QString episodeId MEMBER episodeId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QUrl thumbnail MEMBER thumbnail CONSTANT)
    Q_PROPERTY(QString firesText MEMBER firesText CONSTANT)
public:
    QString episodeId;
    QString title;
    QUrl thumbnail;
    QString firesText;

    bool operator==(const HomeTrendingRow &) const = default;
};

struct HomeTopicRow
{
    Q_GADGET
    Q_PROPERTY(qint64 topicId MEMBER topicId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString category MEMBER category CONSTANT)
    Q_PROPERTY(QString authorName MEMBER authorName CONSTANT)
    Q_PROPERTY(QString commentCountText MEMBER commentCountText CONSTANT)
    Q_PROPERTY(qint64 voteScore MEMBER voteScore CONSTANT)
    Q_PROPERTY(QString voteScoreText MEMBER voteScoreText CONSTANT)
    Q_PROPERTY(bool hasDivider MEMBER hasDivider CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)
public:
    qint64 topicId = 0;
    QString title;
    QString category;
    QString authorName;
    QString commentCountText;
    qint64 voteScore = 0;
    QString voteScoreText;
    // Set where the topic's id differs from the last topic's id, so the last row has none.
    bool hasDivider = false;
    QString accessibleName;

    bool operator==(const HomeTopicRow &) const = default;
};

struct HomeActivityRow
{
    Q_GADGET
    Q_PROPERTY(qint64 itemId MEMBER itemId CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    Q_PROPERTY(QString actorName MEMBER actorName CONSTANT)
    Q_PROPERTY(QString timeAgo MEMBER timeAgo CONSTANT)
    Q_PROPERTY(bool hasDivider MEMBER hasDivider CONSTANT)
public:
    qint64 itemId = 0;
    QString type;
    // Derived from type by HomeViewModel::activitySymbol, which gives "circle" for a type it does
    // not know.
    QString symbol;
    QString summary;
    QString actorName;
    QString timeAgo;
    bool hasDivider = false;

    bool operator==(const HomeActivityRow &) const = default;
};

// Made only for photos with a usable thumbnail, so a row's position can differ from the photo's
// position in the loaded list; photoId tells which photo it is.
struct HomePhotoRow
{
    Q_GADGET
    Q_PROPERTY(qint64 photoId MEMBER photoId CONSTANT)
    Q_PROPERTY(QUrl thumbnail MEMBER thumbnail CONSTANT)
public:
    qint64 photoId = 0;
    QUrl thumbnail;

    bool operator==(const HomePhotoRow &) const = default;
};
