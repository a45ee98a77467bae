/*
 * Maps each band order to its query value and its label, and a query value back to its order.
 */
#include "BandSort.h"

// The list must keep the order of the enumerators: BandListViewModel checks a number against its
// size and then casts that number to BandSort.
const QList<BandSort> &allBandSorts()
{
    static const QList<BandSort> sorts{BandSort::name, BandSort::episodes, BandSort::followers};
    return sorts;
}

QString bandSortRawValue(BandSort sort)
{
    switch (sort) {
    case BandSort::episodes:
        return QStringLiteral("episodes");
    case BandSort::followers:
        return QStringLiteral("followers");
    case BandSort::name:
        break;
    }
    return QStringLiteral("name");
}

QString bandSortLabel(BandSort sort)
{
    switch (sort) {
    case BandSort::episodes:
        return QStringLiteral("Most Episodes");
    case BandSort::followers:
        return QStringLiteral("Most Followed");
    case BandSort::name:
        break;
    }
    return QStringLiteral("A-Z");
}

std::optional<BandSort> bandSortFromRawValue(const QString &raw)
{
    // Compares with case, so "episodes" is found while "Episodes" gives nullopt.
    for (BandSort sort : allBandSorts())
        if (bandSortRawValue(sort) == raw)
            return sort;
    return std::nullopt;
}
