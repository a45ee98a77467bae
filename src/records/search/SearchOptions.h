#pragma once

#include <QList>
#include <QString>
#include <optional>

// What a search asks for. Each option's first case is its default, which the request leaves
// out; the others send their wire value.
enum class SearchTab { all, episodes, vazavar };
enum class SearchSort { relevant, recent, popular };
enum class SearchDateRange { allTime, week, month, year };

namespace SearchOptions {
QList<SearchTab> allTabs();
QList<SearchSort> allSorts();
QList<SearchDateRange> allDateRanges();

QString label(SearchTab tab);
QString label(SearchSort sort);
QString label(SearchDateRange range);

// The query value: none for the default.
std::optional<QString> queryValue(SearchTab tab);
std::optional<QString> queryValue(SearchSort sort);
std::optional<QString> queryValue(SearchDateRange range);
// The raw values of the sort and the date range ("relevant", "all", ...).
QString rawValue(SearchSort sort);
QString rawValue(SearchDateRange range);
} // namespace SearchOptions
