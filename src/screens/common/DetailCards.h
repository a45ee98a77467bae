#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The cards of the band and guest pages, as their views read them.

// An episode tile: views with the locale's grouping, fires as a plain number.
struct EpisodeCard
{
    Q_GADGET
    QML_VALUE_TYPE(episodeCard)
    QML_UNCREATABLE("Made by the band and guest page models")
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QUrl thumbnailURL MEMBER thumbnailURL CONSTANT)
    Q_PROPERTY(QString viewsText MEMBER viewsText CONSTANT)
    Q_PROPERTY(QString firesText MEMBER firesText CONSTANT)
public:
    QString title;
    QUrl thumbnailURL; // empty: none
    QString viewsText;
    QString firesText;

    bool operator==(const EpisodeCard &) const = default;
};

// One cell of a band's statistics.
struct BandStatCell
{
    Q_GADGET
    QML_VALUE_TYPE(bandStatCell)
    QML_UNCREATABLE("Made by the band page's model")
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
public:
    QString value;
    QString label;

    bool operator==(const BandStatCell &) const = default;
};

struct RelatedBandCard
{
    Q_GADGET
    QML_VALUE_TYPE(relatedBandCard)
    QML_UNCREATABLE("Made by the band page's model")
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant genre MEMBER genre CONSTANT)
    Q_PROPERTY(QUrl imageURL MEMBER imageURL CONSTANT)
public:
    QString slug;
    QString name;
    QVariant genre; // null when absent
    QUrl imageURL;  // empty: the placeholder

    bool operator==(const RelatedBandCard &) const = default;
};

// A forum topic on a band's page, its figures as text.
struct BandTopicCard
{
    Q_GADGET
    QML_VALUE_TYPE(bandTopicCard)
    QML_UNCREATABLE("Made by the band page's model")
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString voteScore MEMBER voteScore CONSTANT)
    Q_PROPERTY(QString commentCount MEMBER commentCount CONSTANT)
public:
    QString title;
    QString voteScore;
    QString commentCount;

    bool operator==(const BandTopicCard &) const = default;
};

// A listening link of an album: a web address and its service's symbol.
struct AlbumLink
{
    Q_GADGET
    QML_VALUE_TYPE(albumLink)
    QML_UNCREATABLE("Made by the band page's model")
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
public:
    QString symbol;
    QString url;

    bool operator==(const AlbumLink &) const = default;
};

struct AlbumCard
{
    Q_GADGET
    QML_VALUE_TYPE(albumCard)
    QML_UNCREATABLE("Made by the band page's model")
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString yearText MEMBER yearText CONSTANT)
    Q_PROPERTY(QUrl coverURL MEMBER coverURL CONSTANT)
    Q_PROPERTY(QList<AlbumLink> links MEMBER links CONSTANT)
public:
    QString title;
    QString yearText; // empty: no year
    QUrl coverURL;
    QList<AlbumLink> links;

    bool operator==(const AlbumCard &) const = default;
};

// A guest who shared episodes with the one shown, and how many.
struct CoGuestCard
{
    Q_GADGET
    QML_VALUE_TYPE(coGuestCard)
    QML_UNCREATABLE("Made by the guest page's model")
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString countText MEMBER countText CONSTANT)
public:
    QString slug;
    QString name;
    QString countText;

    bool operator==(const CoGuestCard &) const = default;
};
