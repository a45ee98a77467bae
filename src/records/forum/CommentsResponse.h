#pragma once

#include "JsonFields.h"
#include "VazaVarComment.h"

#include <QList>

// One page of a topic's comments ("vazavar/comments.php"); every key is required, and one
// faulty comment fails the whole page.
struct CommentsResponse
{
    QList<VazaVarComment> comments;
    qint64 total = 0;
    qint64 page = 0;
    qint64 pages = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"comments", &CommentsResponse::comments),
        JsonField::required(u"total", &CommentsResponse::total),
        JsonField::required(u"page", &CommentsResponse::page),
        JsonField::required(u"pages", &CommentsResponse::pages),
    };
};
