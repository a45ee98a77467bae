/*
 * Makes a video record out of an episode entry by copying the few fields both have.
 */
#include "BandEpisode.h"

Video BandEpisode::asVideo() const
{
    Video video;
    video.id = id;
    video.title = title;
    if (thumbnail) {
        // Strict parsing corrects nothing: a thumbnail text with a bare space is invalid and
        // leaves the video without one.
        const QUrl url(*thumbnail, QUrl::StrictMode);
        if (url.isValid())
            video.thumbnailURL = url;
    }
    video.viewCount = viewCount;
    video.siteLikeCount = totalLikeCount;
    return video;
}
