#include "JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

QString jsonKindText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("a dictionary");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

JsonObject JsonObject::from(const QJsonValue &v, const CodingPath &path)
{
    if (v.isNull())
        throw DecodingError::valueNotFound(QStringLiteral("Dictionary<String, Any>"), path);
    if (!v.isObject())
        throw DecodingError::typeMismatch(QStringLiteral("Dictionary<String, Any>"), path, jsonKindText(v));
    return JsonObject(v.toObject(), path);
}

CodingPath JsonObject::pathFor(QStringView key) const
{
    CodingPath p = m_path;
    p.append(CodingKey::key(key.toString()));
    return p;
}

bool JsonObject::has(QStringView key) const
{
    const auto it = m_object.constFind(key);
    return it != m_object.constEnd() && !it->isNull();
}

QJsonValue parseJsonBody(const QByteArray &body)
{
    // Wrapping the body in a list lets any JSON value stand at the top, null included.
    QByteArray wrapped;
    wrapped.reserve(body.size() + 2);
    wrapped.append('[').append(body).append(']');
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        const QString why = error.error != QJsonParseError::NoError ? error.errorString()
                                                                    : QStringLiteral("not exactly one value");
        throw DecodingError::dataCorrupted(
            {}, QStringLiteral("The given data was not valid JSON (%1).").arg(why));
    }
    return doc.array().at(0);
}

namespace {

[[noreturn]] void mismatch(const char *type, const QJsonValue &v, const CodingPath &path)
{
    if (v.isNull())
        throw DecodingError::valueNotFound(QString::fromLatin1(type), path);
    throw DecodingError::typeMismatch(QString::fromLatin1(type), path, jsonKindText(v));
}

// A JSON number that is a whole number within [min, max].
template <typename I> I wholeNumber(const char *type, const QJsonValue &v, const CodingPath &path)
{
    if (!v.isDouble())
        mismatch(type, v, path);
    const qint64 sentinelA = std::numeric_limits<qint64>::min();
    const qint64 sentinelB = std::numeric_limits<qint64>::max();
    qint64 i = v.toInteger(sentinelA);
    if (i == sentinelA && v.toInteger(sentinelB) == sentinelB) {
        // Not a whole number representable as a 64-bit integer.
        throw DecodingError::dataCorrupted(
            path, QStringLiteral("Parsed JSON number <%1> does not fit in %2.").arg(v.toDouble()).arg(type));
    }
    if (i < qint64(std::numeric_limits<I>::min()) || i > qint64(std::numeric_limits<I>::max()))
        throw DecodingError::dataCorrupted(
            path, QStringLiteral("Parsed JSON number <%1> does not fit in %2.").arg(i).arg(type));
    return I(i);
}

} // namespace

bool JsonCodec<bool>::decode(const QJsonValue &v, const CodingPath &path)
{
    if (!v.isBool())
        mismatch(typeName(), v, path);
    return v.toBool();
}

int JsonCodec<int>::decode(const QJsonValue &v, const CodingPath &path)
{
    return wholeNumber<int>(typeName(), v, path);
}

qint64 JsonCodec<qint64>::decode(const QJsonValue &v, const CodingPath &path)
{
    return wholeNumber<qint64>(typeName(), v, path);
}

double JsonCodec<double>::decode(const QJsonValue &v, const CodingPath &path)
{
    if (!v.isDouble())
        mismatch(typeName(), v, path);
    return v.toDouble();
}

QString JsonCodec<QString>::decode(const QJsonValue &v, const CodingPath &path)
{
    if (!v.isString())
        mismatch(typeName(), v, path);
    return v.toString();
}

QDateTime JsonCodec<QDateTime>::decode(const QJsonValue &v, const CodingPath &path)
{
    if (!v.isString())
        mismatch("String", v, path);
    const QString text = v.toString();
    if (auto date = DateRules::parse(text))
        return *date;
    throw DecodingError::dataCorrupted(path, QStringLiteral("Cannot parse date: ") + text);
}

QUrl JsonCodec<QUrl>::decode(const QJsonValue &v, const CodingPath &path)
{
    if (!v.isString())
        mismatch("String", v, path);
    const QString text = v.toString();
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        throw DecodingError::dataCorrupted(path, QStringLiteral("Invalid URL string."));
    return url;
}
