/*
 * Decodes the band page from the outside in: the response takes its "band" object, which reads the
 * shared fields and then its nested stats, episodes, related bands and topics.
 */
#include "BandDetail.h"

BandStats BandStats::fromJson(const JsonObject &o)
{
    BandStats s;
    s.totalViews = o.required<qint64>(u"total_views");
    s.totalFires = o.required<qint64>(u"total_fires");
    s.totalComments = o.required<qint64>(u"total_comments");
    s.firstEpisode = o.optional<QString>(u"first_episode");
    s.latestEpisode = o.optional<QString>(u"latest_episode");
    return s;
}

BandVazaVarTopic BandVazaVarTopic::fromJson(const JsonObject &o)
{
    BandVazaVarTopic t;
    t.id = o.required<qint64>(u"id");
    t.title = o.required<QString>(u"title");
    t.commentCount = o.orDefault<qint64>(u"comment_count", 0);
    t.voteScore = o.orDefault<qint64>(u"vote_score", 0);
    t.createdAt = o.optional<QString>(u"created_at");
    return t;
}

BandDetail BandDetail::fromJson(const JsonObject &o)
{
    BandDetail b;
    // Required here, unlike in a directory entry, and read separately because readShared() does
    // not touch it.
    b.id = o.required<qint64>(u"id");
    b.readShared(o);
    b.bio = o.optional<QString>(u"bio");
    // Stays empty when the page has no stats, which keeps that apart from totals of 0.
    b.stats = o.optional<BandStats>(u"stats");
    // A missing list becomes an empty one, so a reader can loop over these three without a check.
    b.episodes = o.orDefault<QList<BandEpisode>>(u"episodes", {});
    b.relatedBands = o.orDefault<QList<Band>>(u"related_bands", {});
    b.vazavarTopics = o.orDefault<QList<BandVazaVarTopic>>(u"vazavar_topics", {});
    b.isFollowing = o.orDefault<bool>(u"is_following", false);
    return b;
}

BandDetailResponse BandDetailResponse::fromJson(const JsonObject &o)
{
    return {o.required<BandDetail>(u"band")};
}
