/*
 * Turns one JSON object into a Band: name and slug are asked for as required, the counts default
 * to 0 and the other texts are optional.
 */
#include "Band.h"

Band Band::fromJson(const JsonObject &o)
{
    Band b;
    b.id = o.orDefault<qint64>(u"id", 0);
    b.name = o.required<QString>(u"name");
    b.slug = o.required<QString>(u"slug");
    b.genre = o.optional<QString>(u"genre");
    b.era = o.optional<QString>(u"era");
    b.episodeCount = o.orDefault<qint64>(u"episode_count", 0);
    b.followerCount = o.orDefault<qint64>(u"follower_count", 0);
    b.heroImage = o.optional<QString>(u"hero_image");
    b.bioPreview = o.optional<QString>(u"bio_preview");
    return b;
}
