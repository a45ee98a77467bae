/*
 * Describes the band page as nested records, in which a constexpr table beside the members ties
 * JSON keys to them. The response wraps one band; that band builds on the basics shared with the
 * directory and adds its text, totals, lists and follow state. A new member needs its own table
 * entry, since the tables name members one by one.
 */
#pragma once

#include "Band.h"
#include "BandEpisode.h"
#include "JsonFields.h"

#include <QList>
#include <QString>
#include <optional>

// A band's totals; a "stats" object without them fails the band page.
struct BandStats
{
    // The three totals come together or the object does not decode; the 0 is only the value before
    // reading.
    qint64 totalViews = 0;
    qint64 totalFires = 0;
    qint64 totalComments = 0;
    // Optional, as a band can have totals without a known first or latest episode; both stay text.
    std::optional<QString> firstEpisode;
    std::optional<QString> latestEpisode;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"total_views", &BandStats::totalViews),
        JsonField::required(u"total_fires", &BandStats::totalFires),
        JsonField::required(u"total_comments", &BandStats::totalComments),
        JsonField::optional(u"first_episode", &BandStats::firstEpisode),
        JsonField::optional(u"latest_episode", &BandStats::latestEpisode),
    };
};

// A forum topic listed on a band page.
struct BandVazaVarTopic
{
    qint64 id = 0;
    QString title;
    // Both counts fall back to 0, so a topic without them looks the same as one with none.
    qint64 commentCount = 0;
    qint64 voteScore = 0;
    std::optional<QString> createdAt;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &BandVazaVarTopic::id),
        JsonField::required(u"title", &BandVazaVarTopic::title),
        JsonField::defaulted(u"comment_count", &BandVazaVarTopic::commentCount),
        JsonField::defaulted(u"vote_score", &BandVazaVarTopic::voteScore),
        JsonField::optional(u"created_at", &BandVazaVarTopic::createdAt),
    };
};

// The band page. Its id is required: the follow requests need it.
struct BandDetail : BandBasics
{
    std::optional<QString> bio;
    // Absent stats are accepted; a stats object that is present must still hold its totals.
    std::optional<BandStats> stats;
    QList<BandEpisode> episodes;
    // Directory records, not full band pages, so the nesting ends here.
    QList<Band> relatedBands;
    QList<BandVazaVarTopic> vazavarTopics;
    // False also when the reply says nothing about following.
    bool isFollowing = false;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &BandDetail::id),
        sharedFields,
        JsonField::optional(u"bio", &BandDetail::bio),
        JsonField::optional(u"stats", &BandDetail::stats),
        JsonField::defaulted(u"episodes", &BandDetail::episodes),
        JsonField::defaulted(u"related_bands", &BandDetail::relatedBands),
        JsonField::defaulted(u"vazavar_topics", &BandDetail::vazavarTopics),
        JsonField::defaulted(u"is_following", &BandDetail::isFollowing),
    };
};

// Reply of one band.
struct BandDetailResponse
{
    BandDetail band;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"band", &BandDetailResponse::band),
    };
};
