#include "ReferenceDate.h"

#include <cmath>

namespace {
constexpr qint64 kReferenceMsSinceEpoch = 978307200000; // 2001-01-01T00:00:00Z
// About 285 000 years either way: far inside both qint64 milliseconds and QDateTime.
constexpr double kLimitSeconds = 9e12;
} // namespace

namespace ReferenceDate {

double secondsSince(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - kReferenceMsSinceEpoch) / 1000.0;
}

std::optional<QDateTime> fromSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLimitSeconds)
        return std::nullopt;
    const auto ms = qint64(std::llround(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms + kReferenceMsSinceEpoch, Qt::UTC);
}

} // namespace ReferenceDate
