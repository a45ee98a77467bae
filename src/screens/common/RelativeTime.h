#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// How long ago `time` was, seen from `now`: "just now", "5m ago", "3h ago", "2d ago", and from
// a week on the abbreviated date in the locale and the local time zone ("Jan 5, 2025").
QString relativeTimeText(const QDateTime &time, const QDateTime &now, const QLocale &locale = QLocale());

// The longer, live form of the same for comment times, the largest whole unit in words: "now"
// under a minute, "1 minute ago", "3 hours ago", "yesterday", "4 days ago", "last week",
// "3 weeks ago", "last month", "5 months ago", "last year", "2 years ago". A time after `now`
// (a clock set differently) reads "now".
QString relativeDateText(const QDateTime &time, const QDateTime &now, const QLocale &locale = QLocale());

// `time` in the local time zone as the locale's abbreviated date and short time
// ("May 1, 2024, 6:30 PM").
QString abbreviatedDateTimeText(const QDateTime &time, const QLocale &locale = QLocale());
