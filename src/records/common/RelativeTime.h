#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// How long ago `time` was, seen from `now`: "just now", "5m ago", "3h ago", "2d ago", and from
// a week on the abbreviated date in the locale and the local time zone ("Jan 5, 2025").
QString relativeTimeText(const QDateTime &time, const QDateTime &now, const QLocale &locale = QLocale());
