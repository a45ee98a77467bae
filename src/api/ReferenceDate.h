#pragma once

#include "JsonReader.h"

#include <QDateTime>
#include <optional>

// Dates that the app stores itself are numbers of seconds, with fraction, since
// 2001-01-01 00:00:00 UTC (not 1970), the form earlier versions of the stored data used.
namespace ReferenceDate {
double secondsSince(const QDateTime &date);
// No date when `seconds` is not finite or lies beyond what a date can hold.
std::optional<QDateTime> fromSeconds(double seconds);

// Reads such a date from a JSON number; text (even a date) fails like any other wrong kind,
// and so does a number beyond what a date can hold.
QDateTime required(const JsonObject &o, QStringView key);
std::optional<QDateTime> optional(const JsonObject &o, QStringView key);
} // namespace ReferenceDate
