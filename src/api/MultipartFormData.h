#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A "multipart/form-data" body of text fields and file parts, in the order appended.
class MultipartFormData
{
public:
    struct Part
    {
        QString name;
        QByteArray data;
        std::optional<QString> filename;
        std::optional<QString> mimeType;
    };

    // An empty form with a fresh random boundary (an upper-case UUID).
    MultipartFormData();

    void append(const QString &name, const QString &value);
    // A part with only one of a file name and a media type is written as a text field.
    void append(const QString &name, const QByteArray &data, std::optional<QString> filename,
                std::optional<QString> mimeType);

    const QList<Part> &parts() const { return m_parts; }
    const QString &boundary() const { return m_boundary; }

    // The encoded bytes, built anew from the current parts.
    QByteArray body() const;

private:
    QList<Part> m_parts;
    QString m_boundary;
};
