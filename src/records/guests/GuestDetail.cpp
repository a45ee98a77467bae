/*
 * Reads the guest page from JSON, including its episodes and co-guests.
 */
#include "GuestDetail.h"

#include "Guest.h"

GuestDetail GuestDetail::fromJson(const JsonObject &o)
{
    GuestDetail g;
    g.id = o.required<qint64>(u"id");
    g.name = o.required<QString>(u"name");
    g.slug = o.required<QString>(u"slug");
    g.bio = o.optional<QString>(u"bio");
    g.episodeCount = o.orDefault<qint64>(u"episode_count", 0);
    // Sharing the guest list's reader keeps both screens in agreement: 1 and true both mark a dog.
    g.isDog = Guest::readDogFlag(o);
    g.avatarImage = o.optional<QString>(u"avatar_image");
    g.linkedUid = o.optional<QString>(u"linked_uid");
    g.linkedPhotoUrl = o.optional<QString>(u"linked_photo_url");
    g.linkedHandle = o.optional<QString>(u"linked_handle");
    // Missing lists become empty ones, so a guest without episodes still decodes.
    g.episodes = o.orDefault<QList<BandEpisode>>(u"episodes", {});
    g.coGuests = o.orDefault<QList<CoGuest>>(u"co_guests", {});
    return g;
}
