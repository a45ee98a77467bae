#pragma once

#include "Band.h"
#include "BandEpisode.h"
#include "JsonReader.h"

#include <QList>
#include <QString>
#include <optional>

// A band's totals; a "stats" object without them fails the band page.
struct BandStats
{
    qint64 totalViews = 0;
    qint64 totalFires = 0;
    qint64 totalComments = 0;
    std::optional<QString> firstEpisode;
    std::optional<QString> latestEpisode;

    static BandStats fromJson(const JsonObject &o);
};

// A forum topic listed on a band page.
struct BandVazaVarTopic
{
    qint64 id = 0;
    QString title;
    qint64 commentCount = 0;
    qint64 voteScore = 0;
    std::optional<QString> createdAt;

    static BandVazaVarTopic fromJson(const JsonObject &o);
};

// The band page. Its id is required: the follow requests need it.
struct BandDetail : BandBasics
{
    std::optional<QString> bio;
    std::optional<BandStats> stats;
    QList<BandEpisode> episodes;
    QList<Band> relatedBands;
    QList<BandVazaVarTopic> vazavarTopics;
    bool isFollowing = false;

    static BandDetail fromJson(const JsonObject &o);
};

// Reply of one band.
struct BandDetailResponse
{
    BandDetail band;

    static BandDetailResponse fromJson(const JsonObject &o);
};
