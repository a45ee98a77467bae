#pragma once

#include "JsonReader.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace PaginatedList {
// The keys a page's list may stand under, in the order they are tried.
const QStringList &collectionKeys();
[[noreturn]] void throwNoCollectionKey(const CodingPath &path);
} // namespace PaginatedList

// One page of a list: the paging figures and the items under whichever collection key the
// endpoint uses. A key whose list does not decode is passed over, so only a reply with no
// usable list fails.
template <typename T> struct PaginatedResponse
{
    std::optional<qint64> page;
    std::optional<qint64> pages;
    std::optional<qint64> total;
    std::optional<bool> hasMore;
    QList<T> items;

    static PaginatedResponse fromJson(const JsonObject &o)
    {
        PaginatedResponse r;
        r.page = o.optional<qint64>(u"page");
        r.pages = o.optional<qint64>(u"pages");
        r.total = o.optional<qint64>(u"total");
        r.hasMore = o.optional<bool>(u"has_more");
        for (const QString &key : PaginatedList::collectionKeys()) {
            const auto it = o.raw().constFind(key);
            if (it == o.raw().constEnd())
                continue;
            try {
                r.items = decodeJsonValue<QList<T>>(*it, o.pathFor(key));
                return r;
            } catch (const DecodingError &) {
                // The next key may hold the list.
            }
        }
        PaginatedList::throwNoCollectionKey(o.path().codingPath());
    }
};
