#pragma once

#include "FanPhoto.h"
#include "JsonFields.h"

#include <QList>

// One page of "photos.php" as the gallery reads it: every key is required. The home feed reads
// the same path with its own, laxer record.
struct PhotosResponse
{
    QList<FanPhoto> photos;
    bool hasMore = false;
    int total = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"photos", &PhotosResponse::photos),
        JsonField::required(u"hasMore", &PhotosResponse::hasMore),
        JsonField::required(u"total", &PhotosResponse::total),
    };
};
