/*
 * Converts between QDateTime and seconds counted from the start of 2001, working in whole
 * milliseconds. Both JSON readers pass through inRange, so a number that no date can hold ends in
 * a decoding error naming the key's path, while an optional read that finds no number stays empty.
 */
#include "ReferenceDate.h"

#include <cmath>

namespace {
constexpr qint64 kReferenceMsSinceEpoch = 978307200000; // 2001-01-01T00:00:00Z
// About 285 000 years either way: far inside both qint64 milliseconds and QDateTime.
constexpr double kLimitSeconds = 9e12;

QDateTime inRange(double seconds, const JsonObject &o, QStringView key)
{
    const auto date = ReferenceDate::fromSeconds(seconds);
    if (!date)
        throw DecodingError::dataCorrupted(o.pathFor(key).codingPath(),
                                           QStringLiteral("Date out of range: %1").arg(seconds));
    return *date;
}
} // namespace

namespace ReferenceDate {

double secondsSince(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - kReferenceMsSinceEpoch) / 1000.0;
}

std::optional<QDateTime> fromSeconds(double seconds)
{
    // This test must come before llround, whose result is unspecified for a value too large for
    // its type. NaN needs isfinite, because it compares false with the limit.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLimitSeconds)
        return std::nullopt;
    // 0.5 becomes 500 ms, and so 978307200500 ms since 1970.
    const auto ms = qint64(std::llround(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms + kReferenceMsSinceEpoch, Qt::UTC);
}

QDateTime required(const JsonObject &o, QStringView key)
{
    return inRange(o.required<double>(key), o, key);
}

std::optional<QDateTime> optional(const JsonObject &o, QStringView key)
{
    const auto seconds = o.optional<double>(key);
    if (!seconds)
        return std::nullopt;
    return inRange(*seconds, o, key);
}

} // namespace ReferenceDate
