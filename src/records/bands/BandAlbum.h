#pragma once

#include "JsonReader.h"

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

    static BandAlbum fromJson(const JsonObject &o);
};

// Reply of the album list ("band-albums.php"; a null body decodes as no reply).
struct BandAlbumsResponse
{
    QList<BandAlbum> albums;

    static BandAlbumsResponse fromJson(const JsonObject &o);
};
