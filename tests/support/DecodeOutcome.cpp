/*
 * Turns a decoding failure into a compact kind:path text and builds the altered JSON inputs for
 * such checks.
 */
#include "DecodeOutcome.h"

QString decodeFailureText(const DecodingError &error)
{
    QString path = error.pathString();
    QString kind;
    switch (error.kind()) {
    case DecodingError::Kind::KeyNotFound:
        kind = QStringLiteral("missing");
        // The path stops at the enclosing object, so the missing key is added here; at the top
        // level no dot comes before it, as in "missing:total".
        path += (path.isEmpty() ? QString() : QStringLiteral(".")) + error.missingKey();
        break;
    case DecodingError::Kind::ValueNotFound:
        kind = QStringLiteral("null");
        break;
    case DecodingError::Kind::TypeMismatch:
        kind = QStringLiteral("type");
        break;
    case DecodingError::Kind::DataCorrupted:
        kind = QStringLiteral("corrupt");
        break;
    }
    return kind + QLatin1Char(':') + path;
}

QJsonObject withKey(QJsonObject base, const QString &key, const QJsonValue &value)
{
    // Null is not undefined: it is inserted as a JSON null.
    if (value.isUndefined())
        base.remove(key);
    else
        base.insert(key, value);
    return base;
}

QByteArray jsonBytes(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
