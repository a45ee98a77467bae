#include "MultipartFormData.h"

#include <QUuid>

namespace {

// A quote or a line break would end the header value early and let a name add headers of its
// own; they are escaped as browsers do for form data. Everything else is written as it is.
QByteArray headerValue(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return out;
}

// A media type may hold quoted parameters, so only control characters are escaped: enough
// that no line break ends the header.
QByteArray mediaTypeValue(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = uchar(c);
        if (byte < 0x20 || byte == 0x7f)
            out.append('%').append(QByteArray::number(byte, 16).rightJustified(2, '0').toUpper());
        else
            out.append(c);
    }
    return out;
}

} // namespace

MultipartFormData::MultipartFormData()
    : m_boundary(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{}

void MultipartFormData::append(const QString &name, const QString &value)
{
    m_parts.append({name, value.toUtf8(), std::nullopt, std::nullopt});
}

void MultipartFormData::append(const QString &name, const QByteArray &data, std::optional<QString> filename,
                               std::optional<QString> mimeType)
{
    m_parts.append({name, data, std::move(filename), std::move(mimeType)});
}

QByteArray MultipartFormData::body() const
{
    const QByteArray boundary = m_boundary.toUtf8();
    qsizetype size = boundary.size() + 6;
    for (const Part &part : m_parts)
        size += part.data.size() + boundary.size() + 128;
    QByteArray out;
    out.reserve(size);
    for (const Part &part : m_parts) {
        out.append("--").append(boundary).append("\r\n");
        out.append("Content-Disposition: form-data; name=\"").append(headerValue(part.name)).append('"');
        if (part.filename && part.mimeType) {
            out.append("; filename=\"").append(headerValue(*part.filename)).append("\"\r\n");
            out.append("Content-Type: ").append(mediaTypeValue(*part.mimeType)).append("\r\n\r\n");
        } else {
            out.append("\r\n\r\n");
        }
        out.append(part.data).append("\r\n");
    }
    out.append("--").append(boundary).append("--\r\n");
    return out;
}
