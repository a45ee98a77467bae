#pragma once

#include <QtGlobal>
#include <optional>

// A mirrored comment's counts add the platform's figure and the site's own; a missing count
// counts as 0.
inline qint64 mirroredTotal(const std::optional<qint64> &mirrored, const std::optional<qint64> &local)
{
    return mirrored.value_or(0) + local.value_or(0);
}
