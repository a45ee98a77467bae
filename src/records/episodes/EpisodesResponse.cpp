/*
 * Decodes one grid page: the episode list and three paging figures, all required.
 */
#include "EpisodesResponse.h"

EpisodesResponse EpisodesResponse::fromJson(const JsonObject &o)
{
    EpisodesResponse r;
    r.videos = o.required<QList<Video>>(u"videos");
    r.page = o.required<int>(u"page");
    r.pages = o.required<int>(u"pages");
    r.total = o.required<int>(u"total");
    return r;
}
