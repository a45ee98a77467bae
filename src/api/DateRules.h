#pragma once

#include <QDateTime>
#include <QStringView>
#include <optional>

// The site writes timestamps in three forms, tried in this order:
//   2024-05-01T18:30:05.250Z   (ISO 8601 with a fraction of a second)
//   2024-05-01T18:30:05+02:00  (ISO 8601)
//   2024-05-01 18:30:05        (UTC)
// Anything else (a date alone, a time without a zone, another separator) gives no date.
namespace DateRules {
std::optional<QDateTime> parse(QStringView text);
std::optional<QDateTime> parseIsoWithFraction(QStringView text);
std::optional<QDateTime> parseIso(QStringView text);
std::optional<QDateTime> parseUtcPlain(QStringView text);
} // namespace DateRules
