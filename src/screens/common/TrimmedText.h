#pragma once

#include <QString>

// `text` without the characters at either end for which `trimmable` holds.
template <typename Predicate> QString trimmedWhere(const QString &text, Predicate trimmable)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmable(text.at(start)))
        ++start;
    while (end > start && trimmable(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}
