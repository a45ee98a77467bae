#include "JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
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

CodingPath JsonPath::codingPath() const
{
    qsizetype depth = 0;
    for (const JsonPath *p = this; p->m_parent; p = p->m_parent)
        ++depth;
    CodingPath out(depth);
    for (const JsonPath *p = this; p->m_parent; p = p->m_parent)
        out[--depth] =
            p->m_index >= 0 ? CodingKey::position(int(p->m_index)) : CodingKey::key(p->m_key.toString());
    return out;
}

JsonObject JsonObject::from(JsonValueRef v, const JsonPath &path)
{
    if (v.isNull())
        throw DecodingError::valueNotFound(QStringLiteral("Dictionary<String, Any>"), path.codingPath());
    if (!v.isObject())
        throw DecodingError::typeMismatch(QStringLiteral("Dictionary<String, Any>"), path.codingPath(),
                                          jsonKindText(v));
    return JsonObject(v.toObject(), path);
}

bool JsonObject::has(QStringView key) const
{
    const auto it = find(key);
    return it != m_object.constEnd() && !it->isNull();
}

QJsonValue parseJsonBody(const QByteArray &body)
{
    return parseJsonBodyAsList(body).at(0);
}

QJsonArray parseJsonBodyAsList(const QByteArray &body)
{
    // An object or a list, as nearly every reply is, parses as it stands; a body that fails to
    // is parsed again below for the error text.
    const auto first = std::find_if(body.cbegin(), body.cend(),
                                    [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });
    if (first != body.cend() && (*first == '{' || *first == '[')) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError)
            return QJsonArray{doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array())};
    }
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
    return doc.array();
}

namespace {

[[noreturn]] void mismatch(const char *type, JsonValueRef v, const JsonPath &path)
{
    if (v.isNull())
        throw DecodingError::valueNotFound(QString::fromLatin1(type), path.codingPath());
    throw DecodingError::typeMismatch(QString::fromLatin1(type), path.codingPath(), jsonKindText(v));
}

// A JSON number that is a whole number within [min, max].
template <typename I> I wholeNumber(const char *type, JsonValueRef v, const JsonPath &path)
{
    if (!v.isDouble())
        mismatch(type, v, path);
    const qint64 sentinelA = std::numeric_limits<qint64>::min();
    const qint64 sentinelB = std::numeric_limits<qint64>::max();
    qint64 i = v.toInteger(sentinelA);
    if (i == sentinelA && v.toInteger(sentinelB) == sentinelB) {
        // Not a whole number representable as a 64-bit integer.
        throw DecodingError::dataCorrupted(
            path.codingPath(),
            QStringLiteral("Parsed JSON number <%1> does not fit in %2.").arg(v.toDouble()).arg(type));
    }
    if (i < qint64(std::numeric_limits<I>::min()) || i > qint64(std::numeric_limits<I>::max()))
        throw DecodingError::dataCorrupted(
            path.codingPath(),
            QStringLiteral("Parsed JSON number <%1> does not fit in %2.").arg(i).arg(type));
    return I(i);
}

} // namespace

bool JsonCodec<bool>::decode(JsonValueRef v, const JsonPath &path)
{
    if (!v.isBool())
        mismatch(typeName(), v, path);
    return v.toBool();
}

int JsonCodec<int>::decode(JsonValueRef v, const JsonPath &path)
{
    return wholeNumber<int>(typeName(), v, path);
}

qint64 JsonCodec<qint64>::decode(JsonValueRef v, const JsonPath &path)
{
    return wholeNumber<qint64>(typeName(), v, path);
}

double JsonCodec<double>::decode(JsonValueRef v, const JsonPath &path)
{
    if (!v.isDouble())
        mismatch(typeName(), v, path);
    return v.toDouble();
}

QString JsonCodec<QString>::decode(JsonValueRef v, const JsonPath &path)
{
    if (!v.isString())
        mismatch(typeName(), v, path);
    return v.toString();
}

QDateTime JsonCodec<QDateTime>::decode(JsonValueRef v, const JsonPath &path)
{
    if (!v.isString())
        mismatch("String", v, path);
    const QString text = v.toString();
    if (auto date = DateRules::parse(text))
        return *date;
    throw DecodingError::dataCorrupted(path.codingPath(), QStringLiteral("Cannot parse date: ") + text);
}

QUrl JsonCodec<QUrl>::decode(JsonValueRef v, const JsonPath &path)
{
    if (!v.isString())
        mismatch("String", v, path);
    const QString text = v.toString();
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        throw DecodingError::dataCorrupted(path.codingPath(), QStringLiteral("Invalid URL string."));
    return url;
}
