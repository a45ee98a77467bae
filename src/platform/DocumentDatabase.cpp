/*
 * Holds what database backends share: the order of documents, the path checks and the filling in
 * of server timestamps. Sorting ranks two values by kind, then compares within the kind, then
 * falls back on the document id. Timestamps are resolved recursively with one `now`, so all those
 * of a single call are equal.
 */
#include "DocumentDatabase.h"

#include <QDateTime>
#include <algorithm>

namespace {

// Kinds sort in this order before values are compared, so mixed kinds still order stably.
int kindRank(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return 0;
    case QMetaType::Bool:
        return 1;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return 2;
    case QMetaType::QDateTime:
        return 3;
    case QMetaType::QString:
        return 4;
    default:
        return 5;
    }
}

// <0, 0 or >0 as `a` sorts before, with or after `b`.
int compareValues(const QVariant &a, const QVariant &b)
{
    const int ra = kindRank(a);
    const int rb = kindRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 1:
        return int(a.toBool()) - int(b.toBool());
    case 2: {
        // Integers and doubles share a kind, so 2 sorts before 2.5 and level with 2.0.
        const double da = a.toDouble();
        const double db = b.toDouble();
        return da < db ? -1 : (db < da ? 1 : 0);
    }
    case 3: {
        const qint64 ma = a.toDateTime().toMSecsSinceEpoch();
        const qint64 mb = b.toDateTime().toMSecsSinceEpoch();
        return ma < mb ? -1 : (mb < ma ? 1 : 0);
    }
    case 4:
        // Compares case-sensitively by UTF-16 code unit, so "B" sorts before "a".
        return a.toString().compare(b.toString());
    default:
        // Nulls, and kinds such as lists and maps, have no order among themselves; ordered() then
        // goes by id.
        return 0;
    }
}

QVariant resolveValue(const QVariant &value, const QDateTime &now)
{
    if (value.metaType() == QMetaType::fromType<ServerTimestamp>())
        return now;
    if (value.typeId() == QMetaType::QVariantMap)
        return DocumentDatabase::resolveServerTimestamps(value.toMap(), now);
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = resolveValue(item, now);
        return list;
    }
    return value;
}

} // namespace

QList<DocumentSnapshot> DocumentQuery::ordered(QList<DocumentSnapshot> documents) const
{
    std::stable_sort(
        documents.begin(), documents.end(), [this](const DocumentSnapshot &a, const DocumentSnapshot &b) {
            if (!orderByField.isEmpty()) {
                const bool hasA = a.fields.contains(orderByField);
                const bool hasB = b.fields.contains(orderByField);
                // Decided before `descending` is looked at, so a missing field sorts last in both
                // directions.
                if (hasA != hasB)
                    return hasA;
                if (hasA) {
                    const int c = compareValues(a.fields.value(orderByField), b.fields.value(orderByField));
                    if (c != 0)
                        return descending ? c > 0 : c < 0;
                }
            }
            // Ties go by ascending id, even in a descending query.
            return a.id < b.id;
        });
    return documents;
}

void ListenerRegistration::remove()
{
    // Emptied before the call, so a second remove(), even one made from inside it, does nothing.
    if (auto f = std::exchange(m_remove, nullptr))
        f();
}

bool DocumentDatabase::isValidSegment(const QString &segment)
{
    return !segment.isEmpty() && !segment.contains(QLatin1Char('/'));
}

bool DocumentDatabase::isCollectionPath(const QStringList &path)
{
    // Collections and documents alternate: "users", uid, "favorites" has 3 segments and is a
    // collection, while a fourth segment names a document in it.
    return path.size() % 2 == 1 && std::all_of(path.begin(), path.end(), isValidSegment);
}

bool DocumentDatabase::isDocumentPath(const QStringList &path)
{
    // The empty path needs its own check, since 0 is even and all_of() is true for no segments.
    return !path.isEmpty() && path.size() % 2 == 0 && std::all_of(path.begin(), path.end(), isValidSegment);
}

DocumentFields DocumentDatabase::resolveServerTimestamps(const DocumentFields &fields, const QDateTime &now)
{
    DocumentFields out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        out.insert(it.key(), resolveValue(it.value(), now));
    return out;
}
