#pragma once

#include "JsonFields.h"
#include "Video.h"

#include <QList>
#include <QString>
#include <optional>

// One section of a search reply; `total` is the site's match count, which screens do not show.
template <typename T> struct SearchSection
{
    QList<T> results;
    qint64 total = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"results", &SearchSection::results),
        JsonField::required(u"total", &SearchSection::total),
    };
};

// A forum topic among the search results. `createdAt` is kept as the site sent it.
struct SearchTopic
{
    qint64 id = 0;
    QString title;
    QString uid;
    std::optional<QString> displayName;
    std::optional<QString> photoUrl;
    qint64 voteScore = 0;
    qint64 commentCount = 0;
    std::optional<QString> createdAt;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &SearchTopic::id),
        JsonField::required(u"title", &SearchTopic::title),
        JsonField::required(u"uid", &SearchTopic::uid),
        JsonField::optional(u"display_name", &SearchTopic::displayName),
        JsonField::optional(u"photo_url", &SearchTopic::photoUrl),
        JsonField::required(u"vote_score", &SearchTopic::voteScore),
        JsonField::required(u"comment_count", &SearchTopic::commentCount),
        JsonField::optional(u"created_at", &SearchTopic::createdAt),
    };
};

// The band the site features for a query.
struct FeaturedBand
{
    qint64 id = 0;
    QString name;
    QString slug;
    std::optional<QString> genre;
    qint64 episodeCount = 0;
    std::optional<QString> heroImage;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"id", &FeaturedBand::id),
        JsonField::required(u"name", &FeaturedBand::name),
        JsonField::required(u"slug", &FeaturedBand::slug),
        JsonField::optional(u"genre", &FeaturedBand::genre),
        JsonField::required(u"episode_count", &FeaturedBand::episodeCount),
        JsonField::optional(u"hero_image", &FeaturedBand::heroImage),
    };
};

// Reply of "search.php": both sections are required, so a reply with one of them missing
// fails whole rather than showing half a result.
struct SearchResponse
{
    SearchSection<Video> episodes;
    SearchSection<SearchTopic> vazavarTopics;
    std::optional<FeaturedBand> featuredBand;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"episodes", &SearchResponse::episodes),
        JsonField::required(u"vazavar_topics", &SearchResponse::vazavarTopics),
        JsonField::optional(u"featured_band", &SearchResponse::featuredBand),
    };
};
