#pragma once

#include "JsonFields.h"
#include "Video.h"

#include <QList>

// The episodes the site relates to one episode ("related.php").
struct RelatedResponse
{
    QList<Video> videos;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"videos", &RelatedResponse::videos),
    };
};
