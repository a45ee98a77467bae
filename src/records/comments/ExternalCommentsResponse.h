#pragma once

#include "FacebookComment.h"
#include "YouTubeComment.h"

#include <QList>
#include <optional>

// The mirrored comments of one platform; a source always carries its list.
template <typename Comment> struct CommentsSource
{
    QList<Comment> comments;
    std::optional<qint64> total;

    static CommentsSource fromJson(const JsonObject &o)
    {
        CommentsSource s;
        s.comments = o.required<QList<Comment>>(u"comments");
        s.total = o.optional<qint64>(u"total");
        return s;
    }
};

using YouTubeCommentsSource = CommentsSource<YouTubeComment>;
using FacebookCommentsSource = CommentsSource<FacebookComment>;

// "episode-comments.php", asked for as an optional reply; either source may be absent.
struct ExternalCommentsResponse
{
    std::optional<YouTubeCommentsSource> youtube;
    std::optional<FacebookCommentsSource> facebook;

    static ExternalCommentsResponse fromJson(const JsonObject &o);
};
