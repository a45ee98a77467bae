/*
 * Maps each sort order to its raw value and its label, and finds an order from raw text by
 * searching the shared list, so an order absent from that list is never found.
 */
#include "EpisodeSort.h"

const QList<EpisodeSort> &allEpisodeSorts()
{
    // Must follow the enum's declaration order: EpisodesViewModel checks a number against this
    // list's size and then casts it to EpisodeSort.
    static const QList<EpisodeSort> sorts{EpisodeSort::recent, EpisodeSort::views, EpisodeSort::likes};
    return sorts;
}

QString episodeSortRawValue(EpisodeSort sort)
{
    switch (sort) {
    case EpisodeSort::views:
        return QStringLiteral("views");
    case EpisodeSort::likes:
        return QStringLiteral("likes");
    case EpisodeSort::recent:
        break;
    }
    return QStringLiteral("recent");
}

QString episodeSortLabel(EpisodeSort sort)
{
    switch (sort) {
    case EpisodeSort::views:
        return QStringLiteral("Most Viewed");
    case EpisodeSort::likes:
        return QStringLiteral("Top Rated");
    case EpisodeSort::recent:
        break;
    }
    return QStringLiteral("Recent");
}

std::optional<EpisodeSort> episodeSortFromRawValue(const QString &raw)
{
    for (EpisodeSort sort : allEpisodeSorts())
        if (episodeSortRawValue(sort) == raw)
            return sort;
    return std::nullopt;
}
