#include "Video.h"

#include <array>

namespace {

struct StatusName
{
    VideoStatus status;
    QStringView text;
};

constexpr std::array<StatusName, 4> kStatusNames{{
    {VideoStatus::active, u"active"},
    {VideoStatus::removed, u"removed"},
    {VideoStatus::hidden, u"hidden"},
    {VideoStatus::unknown, u"unknown"},
}};

} // namespace

QString videoStatusText(VideoStatus status)
{
    for (const auto &entry : kStatusNames)
        if (entry.status == status)
            return entry.text.toString();
    return QStringLiteral("unknown");
}

VideoStatus videoStatusFromText(const QString &text)
{
    for (const auto &entry : kStatusNames)
        if (entry.text == text)
            return entry.status;
    return VideoStatus::unknown;
}

// Wire keys mix camelCase and snake_case ("site_like_count"); each is read exactly as written.
Video Video::fromJson(const JsonObject &o)
{
    Video v;
    v.id = o.required<QString>(u"id");
    v.title = o.required<QString>(u"title");
    v.description = o.optional<QString>(u"description");
    v.thumbnailURL = o.optional<QUrl>(u"thumbnail");
    v.publishedAt = o.optional<QDateTime>(u"publishedAt");
    v.viewCount = o.optional<qint64>(u"viewCount");
    v.likeCount = o.optional<qint64>(u"likeCount");
    v.siteLikeCount = o.optional<qint64>(u"site_like_count");
    v.status = o.optional<VideoStatus>(u"status");
    v.bands = o.optional<QList<BandRef>>(u"bands");
    return v;
}
