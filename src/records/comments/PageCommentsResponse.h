/*
 * Pairs the comments of a page with the total sent beside them.
 */
#pragma once

#include "JsonFields.h"
#include "PageComment.h"

#include <QList>

// GET "page-comments.php".
struct PageCommentsResponse
{
    QList<PageComment> comments;
    // Taken from the reply as sent, not counted from the list.
    qint64 total = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"comments", &PageCommentsResponse::comments),
        JsonField::required(u"total", &PageCommentsResponse::total),
    };
};
