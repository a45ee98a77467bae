#pragma once

#include <QList>
#include <QString>
#include <optional>

// The band directory's orders, in chip order; the raw value is the wire value of "sort".
enum class BandSort { name, episodes, followers };

const QList<BandSort> &allBandSorts();
QString bandSortRawValue(BandSort sort);
QString bandSortLabel(BandSort sort);
std::optional<BandSort> bandSortFromRawValue(const QString &raw); // exact match
