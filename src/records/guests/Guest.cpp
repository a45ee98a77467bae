/*
 * Reads a guest from JSON, with a tolerant reader for the dog flag that the guest page also uses.
 */
#include "Guest.h"

bool Guest::readDogFlag(const JsonObject &o)
{
    constexpr QStringView key = u"is_dog";
    if (o.value(key).isDouble()) {
        try {
            // Any whole number but 0 means true: 1 gives true, 0 gives false. A value such as 1.5
            // throws and falls through to the boolean reading.
            return o.required<qint64>(key) != 0;
        } catch (const DecodingError &) {
            // Not a whole number: the boolean reading below reports it.
        }
    }
    return o.orDefault<bool>(key, false);
}

Guest Guest::fromJson(const JsonObject &o)
{
    Guest g;
    g.id = o.required<qint64>(u"id");
    g.name = o.required<QString>(u"name");
    g.slug = o.required<QString>(u"slug");
    g.episodeCount = o.orDefault<qint64>(u"episode_count", 0);
    g.isDog = readDogFlag(o);
    g.bioPreview = o.optional<QString>(u"bio_preview");
    g.linkedUid = o.optional<QString>(u"linked_uid");
    g.avatarImage = o.optional<QString>(u"avatar_image");
    g.linkedPhotoUrl = o.optional<QString>(u"linked_photo_url");
    return g;
}
