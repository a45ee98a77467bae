#pragma once

#include "BandRef.h"
#include "JsonFields.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// An episode's status on the site. Any text outside the known ones reads as `unknown`,
// so a new status never fails a reply.
enum class VideoStatus { active, removed, hidden, unknown };

QString videoStatusText(VideoStatus status);
VideoStatus videoStatusFromText(const QString &text); // exact match, case included

template <> struct JsonCodec<VideoStatus>
{
    static constexpr const char *typeName() { return "String"; }
    static VideoStatus decode(JsonValueRef v, const JsonPath &path)
    {
        return videoStatusFromText(JsonCodec<QString>::decode(v, path));
    }
};

// One episode of the show. No field has a default: a missing or null key leaves an optional
// field absent (absent bands are not an empty list).
struct Video
{
    QString id;
    QString title;
    std::optional<QString> description;
    std::optional<QUrl> thumbnailURL;
    std::optional<QDateTime> publishedAt;
    std::optional<qint64> viewCount;
    std::optional<qint64> likeCount;
    std::optional<qint64> siteLikeCount;
    std::optional<VideoStatus> status;
    std::optional<QList<BandRef>> bands;

    // Wire keys mix camelCase and snake_case ("site_like_count"); each is read as written.
    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &Video::id),
        JsonField::required(u"title", &Video::title),
        JsonField::optional(u"description", &Video::description),
        JsonField::optional(u"thumbnail", &Video::thumbnailURL),
        JsonField::optional(u"publishedAt", &Video::publishedAt),
        JsonField::optional(u"viewCount", &Video::viewCount),
        JsonField::optional(u"likeCount", &Video::likeCount),
        JsonField::optional(u"site_like_count", &Video::siteLikeCount),
        JsonField::optional(u"status", &Video::status),
        JsonField::optional(u"bands", &Video::bands),
    };
};
