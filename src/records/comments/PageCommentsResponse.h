#pragma once

#include "PageComment.h"

#include <QList>

// GET "page-comments.php".
struct PageCommentsResponse
{
    QList<PageComment> comments;
    qint64 total = 0;

    static PageCommentsResponse fromJson(const JsonObject &o);
};
