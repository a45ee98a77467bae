#pragma once

#include "DateRules.h"
#include "DecodingError.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <concepts>
#include <optional>
#include <type_traits>

// Strict JSON decoding shared by every record: wire keys matched exactly, JSON kinds never
// converted (2.5 is not an integer, "1" is not a number), required fields required, and every
// failure reported as a DecodingError with the path from the reply's root.

QString jsonKindText(const QJsonValue &v); // "a string", "a number", … for error texts

class JsonObject;

template <typename T> struct JsonCodec; // specialised below for every decodable kind

template <typename T>
concept JsonRecord = requires(const JsonObject &o)
{
    {
        T::fromJson(o)
        } -> std::same_as<T>;
};

// Where a value stands in the reply: a chain of small frames, one per object key or list
// position, that live on the stack while decoding runs. A value that decodes never copies its
// path; only a failure turns the chain into a CodingPath. A frame must not outlive its parent,
// nor the text its key views.
class JsonPath
{
public:
    JsonPath() = default; // the reply's root

    static JsonPath key(const JsonPath &parent, QStringView key) { return JsonPath(&parent, key, -1); }
    static JsonPath position(const JsonPath &parent, qsizetype index)
    {
        return JsonPath(&parent, QStringView(), index);
    }

    CodingPath codingPath() const;

private:
    JsonPath(const JsonPath *parent, QStringView key, qsizetype index)
        : m_parent(parent), m_key(key), m_index(index)
    {}

    const JsonPath *m_parent = nullptr;
    QStringView m_key;
    qsizetype m_index = -1;
};

// Values are read in place, through references into the parsed document, so no value is
// copied out of it before its codec has checked its kind. The document must outlive them.
using JsonValueRef = QJsonValueConstRef;

template <typename T> T decodeJsonValue(JsonValueRef v, const JsonPath &path)
{
    return JsonCodec<T>::decode(v, path);
}

// A JSON object read at a known path.
class JsonObject
{
public:
    JsonObject(QJsonObject object, const JsonPath &path) : m_object(std::move(object)), m_path(path) {}

    // Fails with a type mismatch when `v` is not an object (a null value fails as absent).
    static JsonObject from(JsonValueRef v, const JsonPath &path);

    const QJsonObject &raw() const { return m_object; }
    const JsonPath &path() const { return m_path; }
    JsonPath pathFor(QStringView key) const { return JsonPath::key(m_path, key); }

    // The key is there and not null.
    bool has(QStringView key) const;
    QJsonValue value(QStringView key) const { return m_object.value(key); }

    // Missing key: keyNotFound; null: valueNotFound; wrong kind: typeMismatch.
    template <typename T> T required(QStringView key) const
    {
        const auto it = find(key);
        if (it == m_object.constEnd())
            throw DecodingError::keyNotFound(key.toString(), m_path.codingPath());
        const JsonPath path = pathFor(key);
        if (it->isNull())
            throw DecodingError::valueNotFound(QString::fromLatin1(JsonCodec<T>::typeName()),
                                               path.codingPath());
        return JsonCodec<T>::decode(*it, path);
    }

    // Missing or null: absent; any other value must decode.
    template <typename T> std::optional<T> optional(QStringView key) const
    {
        const auto it = find(key);
        if (it == m_object.constEnd() || it->isNull())
            return std::nullopt;
        return JsonCodec<T>::decode(*it, pathFor(key));
    }

    // Missing or null: the fallback; any other value must decode (a wrong kind still fails).
    template <typename T> T orDefault(QStringView key, T fallback) const
    {
        auto v = optional<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }

private:
    QJsonObject::const_iterator find(QStringView key) const { return m_object.constFind(key); }

    QJsonObject m_object;
    JsonPath m_path;
};

// Decodes a whole reply body. Any JSON value may stand at the top (not only objects and
// arrays); a body that is not exactly one JSON value fails as corrupt data. Ask for a
// std::optional<T> to accept a null body as absent.
template <typename T> T decodeJson(const QByteArray &body);

QJsonValue parseJsonBody(const QByteArray &body); // throws DecodingError
// The body parsed as the one element of a list, which keeps the document alive for references.
QJsonArray parseJsonBodyAsList(const QByteArray &body); // throws DecodingError

template <typename T> T decodeJson(const QByteArray &body)
{
    const QJsonArray document = parseJsonBodyAsList(body);
    return JsonCodec<T>::decode(*document.constBegin(), JsonPath());
}

// ---- codecs ----

template <> struct JsonCodec<bool>
{
    static constexpr const char *typeName() { return "Bool"; }
    static bool decode(JsonValueRef v, const JsonPath &path);
};

template <> struct JsonCodec<int>
{
    static constexpr const char *typeName() { return "Int"; }
    static int decode(JsonValueRef v, const JsonPath &path);
};

template <> struct JsonCodec<qint64>
{
    static constexpr const char *typeName() { return "Int"; }
    static qint64 decode(JsonValueRef v, const JsonPath &path);
};

template <> struct JsonCodec<double>
{
    static constexpr const char *typeName() { return "Double"; }
    static double decode(JsonValueRef v, const JsonPath &path);
};

template <> struct JsonCodec<QString>
{
    static constexpr const char *typeName() { return "String"; }
    static QString decode(JsonValueRef v, const JsonPath &path);
};

// Dates go through the site's date rules; a text none of them reads fails with
// "Cannot parse date: " and the text.
template <> struct JsonCodec<QDateTime>
{
    static constexpr const char *typeName() { return "Date"; }
    static QDateTime decode(JsonValueRef v, const JsonPath &path);
};

// A URL must be a non-empty text that forms a valid URL.
template <> struct JsonCodec<QUrl>
{
    static constexpr const char *typeName() { return "URL"; }
    static QUrl decode(JsonValueRef v, const JsonPath &path);
};

// Any JSON value, kept as it is (for payloads the app passes through untouched).
template <> struct JsonCodec<QJsonValue>
{
    static constexpr const char *typeName() { return "JSON"; }
    static QJsonValue decode(JsonValueRef v, const JsonPath &) { return QJsonValue(v); }
};

template <> struct JsonCodec<QJsonObject>
{
    static constexpr const char *typeName() { return "Dictionary<String, Any>"; }
    static QJsonObject decode(JsonValueRef v, const JsonPath &path)
    {
        return JsonObject::from(v, path).raw();
    }
};

template <typename T> struct JsonCodec<QList<T>>
{
    static constexpr const char *typeName() { return "Array<Any>"; }
    static QList<T> decode(JsonValueRef v, const JsonPath &path)
    {
        if (!v.isArray())
            throw v.isNull() ? DecodingError::valueNotFound(typeName(), path.codingPath())
                             : DecodingError::typeMismatch(typeName(), path.codingPath(), jsonKindText(v));
        const QJsonArray array = v.toArray();
        QList<T> out;
        out.reserve(array.size());
        qsizetype i = 0;
        for (auto it = array.constBegin(), end = array.constEnd(); it != end; ++it, ++i) {
            const JsonPath itemPath = JsonPath::position(path, i);
            if (it->isNull())
                throw DecodingError::valueNotFound(QString::fromLatin1(JsonCodec<T>::typeName()),
                                                   itemPath.codingPath());
            out.append(JsonCodec<T>::decode(*it, itemPath));
        }
        return out;
    }
};

// QStringList is QList<QString> in Qt 6, so the list codec above serves it; a codec of its
// own would be that same type and call itself.
static_assert(std::is_same_v<QStringList, QList<QString>>);

// A JSON object read as a map from its keys to values of one type; a null value fails like a
// null list item.
template <typename T> struct JsonCodec<QHash<QString, T>>
{
    static constexpr const char *typeName() { return "Dictionary<String, Any>"; }
    static QHash<QString, T> decode(JsonValueRef v, const JsonPath &path)
    {
        const JsonObject object = JsonObject::from(v, path);
        const QJsonObject &raw = object.raw();
        QHash<QString, T> out;
        out.reserve(raw.size());
        for (auto it = raw.constBegin(); it != raw.constEnd(); ++it) {
            QString key = it.key();
            const JsonPath itemPath = object.pathFor(key);
            if (it->isNull())
                throw DecodingError::valueNotFound(QString::fromLatin1(JsonCodec<T>::typeName()),
                                                   itemPath.codingPath());
            T value = JsonCodec<T>::decode(*it, itemPath);
            out.insert(std::move(key), std::move(value));
        }
        return out;
    }
};

// Optional values: null is absent. Used for an optional reply body and for lists of optionals.
template <typename T> struct JsonCodec<std::optional<T>>
{
    static constexpr const char *typeName() { return JsonCodec<T>::typeName(); }
    static std::optional<T> decode(JsonValueRef v, const JsonPath &path)
    {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return JsonCodec<T>::decode(v, path);
    }
};

template <JsonRecord T> struct JsonCodec<T>
{
    static constexpr const char *typeName() { return "Dictionary<String, Any>"; }
    static T decode(JsonValueRef v, const JsonPath &path) { return T::fromJson(JsonObject::from(v, path)); }
};
