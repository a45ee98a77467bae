#pragma once

#include "Video.h"

#include <QList>

// The episodes the site relates to one episode ("related.php").
struct RelatedResponse
{
    QList<Video> videos;

    static RelatedResponse fromJson(const JsonObject &o);
};
