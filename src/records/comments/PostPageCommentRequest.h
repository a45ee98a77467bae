#pragma once

#include "JsonFields.h"

#include <QString>
#include <optional>

// A new comment on a band or guest page (`pageType` "band" or "guest"), or a reply.
struct PostPageCommentRequest
{
    QString pageType;
    qint64 pageId = 0;
    QString body;
    std::optional<qint64> parentId;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"page_type", &PostPageCommentRequest::pageType),
        JsonField::required(u"page_id", &PostPageCommentRequest::pageId),
        JsonField::required(u"body", &PostPageCommentRequest::body),
        JsonField::optional(u"parent_id", &PostPageCommentRequest::parentId),
    };
};
