/*
 * Turns the album list reply into records: the response reads its "albums" list, whose entries
 * need an id and a title, while the year and the links may be missing.
 */
#include "BandAlbum.h"

BandAlbum BandAlbum::fromJson(const JsonObject &o)
{
    BandAlbum a;
    a.id = o.required<qint64>(u"id");
    a.title = o.required<QString>(u"title");
    // A missing year becomes 0, which a reader has to treat as unknown.
    a.year = o.orDefault<qint64>(u"year", 0);
    a.coverUrl = o.optional<QString>(u"cover_url");
    a.appleMusicUrl = o.optional<QString>(u"apple_music_url");
    a.spotifyUrl = o.optional<QString>(u"spotify_url");
    a.youtubeMusicUrl = o.optional<QString>(u"youtube_music_url");
    a.pandoraUrl = o.optional<QString>(u"pandora_url");
    return a;
}

BandAlbumsResponse BandAlbumsResponse::fromJson(const JsonObject &o)
{
    return {o.required<QList<BandAlbum>>(u"albums")};
}
