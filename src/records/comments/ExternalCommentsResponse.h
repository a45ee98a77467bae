#pragma once

#include "FacebookComment.h"
#include "JsonFields.h"
#include "YouTubeComment.h"

#include <QList>
#include <optional>

// The mirrored comments of one platform; a source always carries its list.
template <typename Comment> struct CommentsSource
{
    QList<Comment> comments;
    std::optional<qint64> total;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"comments", &CommentsSource::comments),
        JsonField::optional(u"total", &CommentsSource::total),
    };
};

using YouTubeCommentsSource = CommentsSource<YouTubeComment>;
using FacebookCommentsSource = CommentsSource<FacebookComment>;

// "episode-comments.php", asked for as an optional reply; either source may be absent.
struct ExternalCommentsResponse
{
    std::optional<YouTubeCommentsSource> youtube;
    std::optional<FacebookCommentsSource> facebook;

    static constexpr JsonFields jsonFields{
        JsonField::optional(u"youtube", &ExternalCommentsResponse::youtube),
        JsonField::optional(u"facebook", &ExternalCommentsResponse::facebook),
    };
};
