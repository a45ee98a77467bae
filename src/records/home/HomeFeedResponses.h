#pragma once

#include "ActivityItem.h"
#include "FanPhoto.h"
#include "JsonFields.h"
#include "TrendingEpisode.h"
#include "VazaVarTopic.h"
#include "Video.h"

#include <QList>
#include <optional>

// The replies of the home dashboard's feeds. Each is strict: a missing or wrongly typed
// required key anywhere fails the whole reply, and nothing has a default.

// "videos.php" as the dashboard reads it: the total may be missing or null.
struct EpisodesHomeFullResponse
{
    QList<Video> videos;
    std::optional<qint64> total;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"videos", &EpisodesHomeFullResponse::videos),
        JsonField::optional(u"total", &EpisodesHomeFullResponse::total),
    };
};

// "trending.php".
struct TrendingResponse
{
    QList<TrendingEpisode> episodes;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"episodes", &TrendingResponse::episodes),
    };
};

// "vazavar/topics.php" as the dashboard reads it; the paging is required though unused.
struct TopicsHomeResponse
{
    QList<VazaVarTopic> topics;
    qint64 page = 0;
    qint64 pages = 0;
    qint64 total = 0;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"topics", &TopicsHomeResponse::topics),
        JsonField::required(u"page", &TopicsHomeResponse::page),
        JsonField::required(u"pages", &TopicsHomeResponse::pages),
        JsonField::required(u"total", &TopicsHomeResponse::total),
    };
};

// "photos.php" as the dashboard reads it: only the photos. The gallery reads the same path
// with its own record (PhotosResponse), which requires the paging as well.
struct PhotosHomeResponse
{
    QList<FanPhoto> photos;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"photos", &PhotosHomeResponse::photos),
    };
};

// "feed.php".
struct ActivityFeedResponse
{
    QList<ActivityItem> items;

    static constexpr JsonFields jsonFields{
        JsonField::required(u"items", &ActivityFeedResponse::items),
    };
};
