/*
 * Turns a related episode into a player video, resolving its thumbnail against the site's base
 * URL.
 */
#include "VazaVarTopicDetail.h"

#include "MediaURL.h"

Video RelatedEpisode::asVideo(const QUrl &siteBaseURL) const
{
    Video video;
    video.id = videoId;
    video.title = title;
    if (thumbnail)
        video.thumbnailURL = mediaURL(*thumbnail, siteBaseURL);
    return video;
}
