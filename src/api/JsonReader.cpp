#include "JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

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

// A plain http(s) address: after the scheme only letters, digits and "-._~/?=&+,;!$'()*". It
// holds nothing the strict parse rejects (no percent sign, space, control, non-ASCII or
// forbidden character) and nothing the tolerant parse mends or reads differently (no user
// info, port, bracketed host or fragment), so both modes build the same URL.
bool isPlainWebAddress(QStringView text)
{
    QStringView rest;
    if (text.startsWith(u"https://"))
        rest = text.sliced(8);
    else if (text.startsWith(u"http://"))
        rest = text.sliced(7);
    else
        return false;
    return std::all_of(rest.begin(), rest.end(), [](QChar c) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            return true;
        constexpr std::string_view marks = "-._~/?=&+,;!$'()*";
        return u < 0x80 && marks.find(char(u)) != std::string_view::npos;
    });
}

// A plain web address, read as its origin (scheme and host) with its path and query set on it.
// Most of a parse goes to the scheme and host, and a reply's addresses share a few hosts, so
// each thread keeps the last origin it parsed. Setting a path and a query recodes them exactly
// as the parse of the whole text does, so the URL is the same.
QUrl parsePlainWebAddress(const QString &text)
{
    struct Origin
    {
        QString text;
        QUrl url;
    };
    thread_local Origin last;

    const qsizetype hostStart = text.indexOf(u"://") + 3;
    qsizetype originEnd = hostStart;
    while (originEnd < text.size() && text[originEnd] != u'/' && text[originEnd] != u'?')
        ++originEnd;
    const QStringView origin = QStringView(text).first(originEnd);
    if (last.text != origin) {
        last.text = origin.toString();
        last.url = QUrl(last.text, QUrl::TolerantMode);
    }
    if (!last.url.isValid())
        return QUrl(text, QUrl::StrictMode);

    QUrl url = last.url;
    const qsizetype question = text.indexOf(u'?', originEnd);
    const qsizetype pathEnd = question < 0 ? text.size() : question;
    if (pathEnd > originEnd)
        url.setPath(text.sliced(originEnd, pathEnd - originEnd), QUrl::TolerantMode);
    if (question >= 0)
        url.setQuery(text.sliced(question + 1), QUrl::TolerantMode);
    return url;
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
    const QUrl url = isPlainWebAddress(text) ? parsePlainWebAddress(text) : QUrl(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        throw DecodingError::dataCorrupted(path.codingPath(), QStringLiteral("Invalid URL string."));
    return url;
}
