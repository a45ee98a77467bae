#pragma once

#include "AppError.h"

#include <QList>
#include <QString>

// One step of the path from a reply's root to a value: an object key or a list position.
struct CodingKey
{
    QString name;
    int index = -1;

    static CodingKey key(QString name) { return {std::move(name), -1}; }
    static CodingKey position(int index) { return {QString(), index}; }
    QString toString() const;
    bool operator==(const CodingKey &) const = default;
};

using CodingPath = QList<CodingKey>;

// The failure of strict JSON decoding. Its kind, expected type, missing key and path stay
// readable, because some screens build their own texts from them.
class DecodingError : public AppError
{
public:
    enum class Kind { TypeMismatch, ValueNotFound, KeyNotFound, DataCorrupted };

    DecodingError(Kind kind, CodingPath path, QString debugDescription, QString expectedType = {},
                  QString missingKey = {});

    static DecodingError typeMismatch(const QString &expectedType, const CodingPath &path,
                                      const QString &found);
    static DecodingError valueNotFound(const QString &expectedType, const CodingPath &path);
    static DecodingError keyNotFound(const QString &key, const CodingPath &path);
    static DecodingError dataCorrupted(const CodingPath &path, const QString &debugDescription);

    Kind kind() const { return m_kind; }
    const CodingPath &path() const { return m_path; }
    // The path's keys joined with "." (list positions read "Index N").
    QString pathString() const;
    QString expectedType() const { return m_expectedType; }
    QString missingKey() const { return m_missingKey; }
    QString debugDescription() const { return m_debug; }

    QString description() const override;

private:
    Kind m_kind;
    CodingPath m_path;
    QString m_debug;
    QString m_expectedType;
    QString m_missingKey;
};
