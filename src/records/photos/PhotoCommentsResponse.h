#pragma once

#include "JsonFields.h"
#include "PhotoComment.h"

#include <QList>

// The comments of one fan photo, as "photo-comments.php" sends them.
struct PhotoCommentsResponse
{
    QList<PhotoComment> comments;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"comments", &PhotoCommentsResponse::comments),
    };
};
