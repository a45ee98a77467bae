#pragma once

#include "JsonReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>
#include <tuple>
#include <type_traits>

// Field tables: a record declares each wire field once, with its key, its member and the rule
// for a missing or null value, and one decode (and, for request bodies, one encode) serves every
// table. Decoding reads the fields in table order through the strict reader, so errors are the
// reader's own and the first faulty field in the table is the one reported.
//
//     struct Badge
//     {
//         QString badgeType;
//         std::optional<QString> icon;
//         qint64 level = 0;
//
//         static constexpr JsonFields jsonFields{
//             JsonField::required(u"badge_type", &Badge::badgeType), // missing, null or wrong: fails
//             JsonField::optional(u"icon", &Badge::icon),            // missing or null: absent
//             JsonField::defaulted(u"level", &Badge::level),         // missing or null: stays 0
//         };
//     };
//
// A group of fields that several records share is a table of its own, listed inside theirs.
// Records whose reading has real logic keep a hand-written fromJson.

// A table: fields and groups of fields, in reading order.
template <typename... Entries> struct JsonFields
{
    std::tuple<Entries...> entries;

    constexpr JsonFields(Entries... e) : entries(e...) {}
};

namespace JsonField {

enum class Rule { required, optional, defaulted };

template <typename M> struct MemberOf;
template <typename C, typename T> struct MemberOf<T C::*>
{
    using Value = T;
};

template <typename T> struct IsOptional : std::false_type
{
};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type
{
};

template <Rule R, typename M> struct Field
{
    QStringView key;
    M member;
};

// Missing key: keyNotFound; null: valueNotFound; a wrong kind: typeMismatch.
template <typename M> constexpr Field<Rule::required, M> required(QStringView key, M member)
{
    return {key, member};
}

// A std::optional member: missing or null leaves it absent; any other value must decode.
template <typename M> constexpr Field<Rule::optional, M> optional(QStringView key, M member)
{
    static_assert(IsOptional<typename MemberOf<M>::Value>::value,
                  "an optional field is a std::optional member");
    return {key, member};
}

// Missing or null: the member keeps the value it is declared with; any other value must decode.
template <typename M> constexpr Field<Rule::defaulted, M> defaulted(QStringView key, M member)
{
    return {key, member};
}

template <typename Record, Rule R, typename M>
void readField(Record &record, const JsonObject &o, const Field<R, M> &f)
{
    using Value = typename MemberOf<M>::Value;
    if constexpr (R == Rule::required) {
        record.*f.member = o.required<Value>(f.key);
    } else if constexpr (R == Rule::optional) {
        record.*f.member = o.optional<typename Value::value_type>(f.key);
    } else {
        if (auto value = o.optional<Value>(f.key))
            record.*f.member = std::move(*value);
    }
}

template <typename Record, typename... Entries>
void readField(Record &record, const JsonObject &o, const JsonFields<Entries...> &group)
{
    std::apply([&](const Entries &...e) { (readField(record, o, e), ...); }, group.entries);
}

template <typename T> QJsonValue toValue(const T &value)
{
    return QJsonValue(value);
}
template <typename T> QJsonValue toValue(const QList<T> &list)
{
    QJsonArray array;
    for (const T &item : list)
        array.append(toValue(item));
    return array;
}

template <typename Record, Rule R, typename M>
void writeField(QJsonObject &o, const Record &record, const Field<R, M> &f)
{
    const auto &value = record.*f.member;
    if constexpr (R == Rule::optional) {
        if (value)
            o.insert(f.key, toValue(*value));
    } else {
        o.insert(f.key, toValue(value));
    }
}

template <typename Record, typename... Entries>
void writeField(QJsonObject &o, const Record &record, const JsonFields<Entries...> &group)
{
    std::apply([&](const Entries &...e) { (writeField(o, record, e), ...); }, group.entries);
}

} // namespace JsonField

// A record read from its field table.
template <typename T>
concept JsonTableRecord = requires
{
    T::jsonFields;
}
&&!JsonRecord<T>;

namespace JsonField {

// A record with a field table, read from an object.
template <JsonTableRecord T> T decode(const JsonObject &o)
{
    T record;
    readField(record, o, T::jsonFields);
    return record;
}

// The JSON object of a record with a field table (a request body): every field, an optional
// one only when present.
template <JsonTableRecord T> QJsonObject encode(const T &record)
{
    QJsonObject o;
    writeField(o, record, T::jsonFields);
    return o;
}

} // namespace JsonField

template <JsonTableRecord T> struct JsonCodec<T>
{
    static constexpr const char *typeName() { return "Dictionary<String, Any>"; }
    static T decode(JsonValueRef v, const JsonPath &path)
    {
        return JsonField::decode<T>(JsonObject::from(v, path));
    }
};
