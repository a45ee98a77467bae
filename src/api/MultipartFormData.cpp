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
            out.append("Content-Type: ").append(part.mimeType->toUtf8()).append("\r\n\r\n");
        } else {
            out.append("\r\n\r\n");
        }
        out.append(part.data).append("\r\n");
    }
    out.append("--").append(boundary).append("--\r\n");
    return out;
}
