/*
 * Supplies the choices of the three search options, their English labels and their wire values.
 * The lists fix the order in which choices are offered, and the switches turn a choice into text.
 * For sort and date range, queryValue filters out the default and hands the rest to rawValue, so
 * each wire word is written once. A new enumerator needs an entry in its list and in each switch
 * over its type.
 */
#include "SearchOptions.h"

namespace SearchOptions {

QList<SearchTab> allTabs()
{
    return {SearchTab::all, SearchTab::episodes, SearchTab::vazavar};
}

QList<SearchSort> allSorts()
{
    return {SearchSort::relevant, SearchSort::recent, SearchSort::popular};
}

QList<SearchDateRange> allDateRanges()
{
    return {SearchDateRange::allTime, SearchDateRange::week, SearchDateRange::month, SearchDateRange::year};
}

QString label(SearchTab tab)
{
    switch (tab) {
    case SearchTab::all:
        return QStringLiteral("All");
    case SearchTab::episodes:
        return QStringLiteral("Episodes");
    case SearchTab::vazavar:
        return QStringLiteral("Vaza Var");
    }
    // Reached only by a value outside the listed enumerators. With no default case in the switch,
    // a compiler can warn when an enumerator is left out.
    return {};
}

QString label(SearchSort sort)
{
    switch (sort) {
    case SearchSort::relevant:
        return QStringLiteral("Relevant");
    case SearchSort::recent:
        // The label and the wire value differ here: the screen says "Newest" while rawValue gives
        // "recent".
        return QStringLiteral("Newest");
    case SearchSort::popular:
        return QStringLiteral("Popular");
    }
    return {};
}

QString label(SearchDateRange range)
{
    switch (range) {
    case SearchDateRange::allTime:
        return QStringLiteral("All Time");
    case SearchDateRange::week:
        return QStringLiteral("Past Week");
    case SearchDateRange::month:
        return QStringLiteral("Past Month");
    case SearchDateRange::year:
        return QStringLiteral("Past Year");
    }
    return {};
}

// The tab has no rawValue, so its wire words stand here, and the default tab gives no value
// instead of a word.
std::optional<QString> queryValue(SearchTab tab)
{
    switch (tab) {
    case SearchTab::all:
        return std::nullopt;
    case SearchTab::episodes:
        return QStringLiteral("episodes");
    case SearchTab::vazavar:
        return QStringLiteral("vazavar");
    }
    return std::nullopt;
}

QString rawValue(SearchSort sort)
{
    switch (sort) {
    case SearchSort::relevant:
        return QStringLiteral("relevant");
    case SearchSort::recent:
        return QStringLiteral("recent");
    case SearchSort::popular:
        return QStringLiteral("popular");
    }
    return {};
}

QString rawValue(SearchDateRange range)
{
    switch (range) {
    case SearchDateRange::allTime:
        // This word comes out only through a direct rawValue call, because queryValue returns
        // nothing for allTime before getting here.
        return QStringLiteral("all");
    case SearchDateRange::week:
        return QStringLiteral("week");
    case SearchDateRange::month:
        return QStringLiteral("month");
    case SearchDateRange::year:
        return QStringLiteral("year");
    }
    return {};
}

// For example, popular gives "popular", while relevant gives nullopt although rawValue has a word
// for it.
std::optional<QString> queryValue(SearchSort sort)
{
    if (sort == SearchSort::relevant)
        return std::nullopt;
    return rawValue(sort);
}

std::optional<QString> queryValue(SearchDateRange range)
{
    if (range == SearchDateRange::allTime)
        return std::nullopt;
    return rawValue(range);
}

} // namespace SearchOptions
