/*
 * Models a site comment under an episode, identified by a number and compared by value.
 */
#pragma once

#include "JsonFields.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A comment written on the site under an episode; the body is forum markup.
struct VideoComment
{
    qint64 id = 0;
    QString body;
    std::optional<QString> displayName;
    std::optional<QString> photoURL;
    // Held as a date and time, unlike the text time of a page comment.
    std::optional<QDateTime> postedAt;
    // Empty when the reply has no count, which differs from a count of 0, also in the comparison
    // below.
    std::optional<qint64> likeCount;

    bool operator==(const VideoComment &) const = default;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &VideoComment::id),
        JsonField::required(u"body", &VideoComment::body),
        JsonField::optional(u"display_name", &VideoComment::displayName),
        JsonField::optional(u"photo_url", &VideoComment::photoURL),
        JsonField::optional(u"posted_at", &VideoComment::postedAt),
        JsonField::optional(u"like_count", &VideoComment::likeCount),
    };
};
