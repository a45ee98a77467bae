/*
 * Builds the errors that strict JSON decoding throws and turns them into text. The static
 * factories fix the kind and compose the message, while the path is stored apart and joined into
 * text only when asked for. The description then adds that path to the message, except for corrupt
 * data or a failure at the root.
 */
#include "DecodingError.h"

#include <QStringList>

QString CodingKey::toString() const
{
    // Position 0 is a real list index, so only a negative index marks an object key.
    return index >= 0 ? QStringLiteral("Index %1").arg(index) : name;
}

DecodingError::DecodingError(Kind kind, CodingPath path, QString debugDescription, QString expectedType,
                             QString missingKey)
    : m_kind(kind), m_path(std::move(path)), m_debug(std::move(debugDescription)),
      m_expectedType(std::move(expectedType)), m_missingKey(std::move(missingKey))
{}

DecodingError DecodingError::typeMismatch(const QString &expectedType, const CodingPath &path,
                                          const QString &found)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the first text would
    // stay as it is.
    return DecodingError(
        Kind::TypeMismatch, path,
        QStringLiteral("Expected to decode %1 but found %2 instead.").arg(expectedType, found), expectedType);
}

DecodingError DecodingError::valueNotFound(const QString &expectedType, const CodingPath &path)
{
    return DecodingError(Kind::ValueNotFound, path,
                         QStringLiteral("Expected %1 value but found null instead.").arg(expectedType),
                         expectedType);
}

// The reader passes the path of the object that lacks the key, so the key itself appears in the
// message and missingKey but not in the path.
DecodingError DecodingError::keyNotFound(const QString &key, const CodingPath &path)
{
    return DecodingError(Kind::KeyNotFound, path,
                         QStringLiteral("No value associated with key \"%1\".").arg(key), {}, key);
}

DecodingError DecodingError::dataCorrupted(const CodingPath &path, const QString &debugDescription)
{
    return DecodingError(Kind::DataCorrupted, path, debugDescription);
}

QString DecodingError::pathString() const
{
    QStringList parts;
    parts.reserve(m_path.size());
    // Key "items", position 2 and key "id" give "items.Index 2.id".
    for (const auto &k : m_path)
        parts << k.toString();
    return parts.join(QLatin1Char('.'));
}

QString DecodingError::description() const
{
    // A corrupt value keeps its own text exactly ("Cannot parse date: …"); the others say where.
    if (m_kind == Kind::DataCorrupted || m_path.isEmpty())
        return m_debug;
    return m_debug + QStringLiteral(" (at %1)").arg(pathString());
}
