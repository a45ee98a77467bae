#pragma once

#include "JsonFields.h"

#include <QList>
#include <QString>
#include <optional>

// One album of a band's discography; `year` is 0 when the site sends none.
struct BandAlbum
{
    qint64 id = 0;
    QString title;
    qint64 year = 0;
    std::optional<QString> coverUrl;
    std::optional<QString> appleMusicUrl;
    std::optional<QString> spotifyUrl;
    std::optional<QString> youtubeMusicUrl;
    std::optional<QString> pandoraUrl;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &BandAlbum::id),
        JsonField::required(u"title", &BandAlbum::title),
        JsonField::defaulted(u"year", &BandAlbum::year),
        JsonField::optional(u"cover_url", &BandAlbum::coverUrl),
        JsonField::optional(u"apple_music_url", &BandAlbum::appleMusicUrl),
        JsonField::optional(u"spotify_url", &BandAlbum::spotifyUrl),
        JsonField::optional(u"youtube_music_url", &BandAlbum::youtubeMusicUrl),
        JsonField::optional(u"pandora_url", &BandAlbum::pandoraUrl),
    };
};

// Reply of the album list ("band-albums.php"; a null body decodes as no reply).
struct BandAlbumsResponse
{
    QList<BandAlbum> albums;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"albums", &BandAlbumsResponse::albums),
    };
};
