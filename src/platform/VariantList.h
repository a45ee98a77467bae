#pragma once

#include <QList>
#include <QVariantList>

// A list of gadgets (or any registered type) as QML reads lists: one QVariant per item.
template <typename T> QVariantList toVariantList(const QList<T> &items)
{
    QVariantList out;
    out.reserve(items.size());
    for (const T &item : items)
        out.append(QVariant::fromValue(item));
    return out;
}
