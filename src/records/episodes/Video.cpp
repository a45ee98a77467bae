/*
 * Converts episode statuses to and from their wire texts through one shared table, so both
 * directions agree.
 */
#include "Video.h"

#include <array>

namespace {

struct StatusName
{
    VideoStatus status;
    QStringView text;
};

// A new status needs a row here and a larger array size; without the row its text reads as unknown
// and it is written as "unknown".
constexpr std::array<StatusName, 4> kStatusNames{{
    {VideoStatus::active, u"active"},
    {VideoStatus::removed, u"removed"},
    {VideoStatus::hidden, u"hidden"},
    {VideoStatus::unknown, u"unknown"},
}};

} // namespace

QString videoStatusText(VideoStatus status)
{
    for (const auto &entry : kStatusNames)
        if (entry.status == status)
            return entry.text.toString();
    // Reached only for a value that has no row in the table.
    return QStringLiteral("unknown");
}

VideoStatus videoStatusFromText(const QString &text)
{
    for (const auto &entry : kStatusNames)
        if (entry.text == text)
            return entry.status;
    return VideoStatus::unknown;
}
