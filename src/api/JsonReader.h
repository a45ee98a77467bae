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

template <typename T> T decodeJsonValue(const QJsonValue &v, const CodingPath &path)
{
    return JsonCodec<T>::decode(v, path);
}

// A JSON object read at a known path.
class JsonObject
{
public:
    JsonObject(QJsonObject object, CodingPath path) : m_object(std::move(object)), m_path(std::move(path)) {}

    // Fails with a type mismatch when `v` is not an object (a null value fails as absent).
    static JsonObject from(const QJsonValue &v, const CodingPath &path);

    const QJsonObject &raw() const { return m_object; }
    const CodingPath &path() const { return m_path; }
    CodingPath pathFor(QStringView key) const;

    // The key is there and not null.
    bool has(QStringView key) const;
    QJsonValue value(QStringView key) const { return m_object.value(key); }

    // Missing key: keyNotFound; null: valueNotFound; wrong kind: typeMismatch.
    template <typename T> T required(QStringView key) const
    {
        const auto it = m_object.constFind(key);
        if (it == m_object.constEnd())
            throw DecodingError::keyNotFound(key.toString(), m_path);
        if (it->isNull())
            throw DecodingError::valueNotFound(QString::fromLatin1(JsonCodec<T>::typeName()), pathFor(key));
        return JsonCodec<T>::decode(*it, pathFor(key));
    }

    // Missing or null: absent; any other value must decode.
    template <typename T> std::optional<T> optional(QStringView key) const
    {
        const auto it = m_object.constFind(key);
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
    QJsonObject m_object;
    CodingPath m_path;
};

// Decodes a whole reply body. Any JSON value may stand at the top (not only objects and
// arrays); a body that is not exactly one JSON value fails as corrupt data. Ask for a
// std::optional<T> to accept a null body as absent.
template <typename T> T decodeJson(const QByteArray &body);

QJsonValue parseJsonBody(const QByteArray &body); // throws DecodingError

template <typename T> T decodeJson(const QByteArray &body)
{
    return JsonCodec<T>::decode(parseJsonBody(body), {});
}

// ---- codecs ----

template <> struct JsonCodec<bool>
{
    static constexpr const char *typeName() { return "Bool"; }
    static bool decode(const QJsonValue &v, const CodingPath &path);
};

template <> struct JsonCodec<int>
{
    static constexpr const char *typeName() { return "Int"; }
    static int decode(const QJsonValue &v, const CodingPath &path);
};

template <> struct JsonCodec<qint64>
{
    static constexpr const char *typeName() { return "Int"; }
    static qint64 decode(const QJsonValue &v, const CodingPath &path);
};

template <> struct JsonCodec<double>
{
    static constexpr const char *typeName() { return "Double"; }
    static double decode(const QJsonValue &v, const CodingPath &path);
};

template <> struct JsonCodec<QString>
{
    static constexpr const char *typeName() { return "String"; }
    static QString decode(const QJsonValue &v, const CodingPath &path);
};

// Dates go through the site's date rules; a text none of them reads fails with
// "Cannot parse date: " and the text.
template <> struct JsonCodec<QDateTime>
{
    static constexpr const char *typeName() { return "Date"; }
    static QDateTime decode(const QJsonValue &v, const CodingPath &path);
};

// A URL must be a non-empty text that forms a valid URL.
template <> struct JsonCodec<QUrl>
{
    static constexpr const char *typeName() { return "URL"; }
    static QUrl decode(const QJsonValue &v, const CodingPath &path);
};

// Any JSON value, kept as it is (for payloads the app passes through untouched).
template <> struct JsonCodec<QJsonValue>
{
    static constexpr const char *typeName() { return "JSON"; }
    static QJsonValue decode(const QJsonValue &v, const CodingPath &) { return v; }
};

template <> struct JsonCodec<QJsonObject>
{
    static constexpr const char *typeName() { return "Dictionary<String, Any>"; }
    static QJsonObject decode(const QJsonValue &v, const CodingPath &path)
    {
        return JsonObject::from(v, path).raw();
    }
};

template <typename T> struct JsonCodec<QList<T>>
{
    static constexpr const char *typeName() { return "Array<Any>"; }
    static QList<T> decode(const QJsonValue &v, const CodingPath &path)
    {
        if (!v.isArray())
            throw v.isNull() ? DecodingError::valueNotFound(typeName(), path)
                             : DecodingError::typeMismatch(typeName(), path, jsonKindText(v));
        const QJsonArray array = v.toArray();
        QList<T> out;
        out.reserve(array.size());
        CodingPath itemPath = path;
        itemPath.append(CodingKey::position(0));
        for (qsizetype i = 0; i < array.size(); ++i) {
            itemPath.last().index = int(i);
            const QJsonValue item = array.at(i);
            if (item.isNull())
                throw DecodingError::valueNotFound(QString::fromLatin1(JsonCodec<T>::typeName()), itemPath);
            out.append(JsonCodec<T>::decode(item, itemPath));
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
    static QHash<QString, T> decode(const QJsonValue &v, const CodingPath &path)
    {
        const JsonObject object = JsonObject::from(v, path);
        const QJsonObject &raw = object.raw();
        QHash<QString, T> out;
        out.reserve(raw.size());
        for (auto it = raw.constBegin(); it != raw.constEnd(); ++it) {
            const CodingPath itemPath = object.pathFor(it.key());
            if (it->isNull())
                throw DecodingError::valueNotFound(QString::fromLatin1(JsonCodec<T>::typeName()), itemPath);
            out.insert(it.key(), JsonCodec<T>::decode(*it, itemPath));
        }
        return out;
    }
};

// Optional values: null is absent. Used for an optional reply body and for lists of optionals.
template <typename T> struct JsonCodec<std::optional<T>>
{
    static constexpr const char *typeName() { return JsonCodec<T>::typeName(); }
    static std::optional<T> decode(const QJsonValue &v, const CodingPath &path)
    {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return JsonCodec<T>::decode(v, path);
    }
};

template <JsonRecord T> struct JsonCodec<T>
{
    static constexpr const char *typeName() { return "Dictionary<String, Any>"; }
    static T decode(const QJsonValue &v, const CodingPath &path)
    {
        return T::fromJson(JsonObject::from(v, path));
    }
};
