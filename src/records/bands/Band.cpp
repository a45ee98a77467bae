/*
 * Reads a directory band in two steps: the fields shared with the band page through readShared(),
 * then its own id and bio preview around them.
 */
#include "Band.h"

void BandBasics::readShared(const JsonObject &o)
{
    name = o.required<QString>(u"name");
    slug = o.required<QString>(u"slug");
    genre = o.optional<QString>(u"genre");
    era = o.optional<QString>(u"era");
    episodeCount = o.orDefault<qint64>(u"episode_count", 0);
    followerCount = o.orDefault<qint64>(u"follower_count", 0);
    heroImage = o.optional<QString>(u"hero_image");
}

Band Band::fromJson(const JsonObject &o)
{
    Band b;
    // readShared() leaves the id alone, so it is read here; 0 stands for an entry without one.
    b.id = o.orDefault<qint64>(u"id", 0);
    b.readShared(o);
    b.bioPreview = o.optional<QString>(u"bio_preview");
    return b;
}
