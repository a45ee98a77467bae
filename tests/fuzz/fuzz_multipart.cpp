// A form of parts whose names, file names, media types and contents are anything: each part's
// header block keeps the lines it was given, so nothing in a part adds a header of its own.
#include "MultipartFormData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Parts are separated by 0xFF, their fields (name, contents, file name, media type) by 0xFE.
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    MultipartFormData form;
    QList<int> headerLines;
    for (const QByteArray &part : input.split('\xff')) {
        const QList<QByteArray> fields = part.split('\xfe');
        const QString name = QString::fromUtf8(fields.value(0));
        if (fields.size() >= 4) {
            form.append(name, fields.at(1), QString::fromUtf8(fields.at(2)), QString::fromUtf8(fields.at(3)));
            headerLines.append(2);
        } else {
            form.append(name, QString::fromUtf8(fields.value(1)));
            headerLines.append(1);
        }
    }
    const QByteArray body = form.body();
    const QByteArray delimiter = "--" + form.boundary().toUtf8();
    if (!body.startsWith(delimiter + "\r\n") || !body.endsWith(delimiter + "--\r\n"))
        std::abort();
    // Each part begins at a delimiter line; its headers end at the first empty line.
    qsizetype at = 0;
    for (int i = 0; i < headerLines.size(); ++i) {
        at = body.indexOf(delimiter + "\r\n", at);
        if (at < 0)
            std::abort();
        const qsizetype headersStart = at + delimiter.size() + 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", headersStart);
        if (headersEnd < 0)
            std::abort();
        const QByteArray headers = body.mid(headersStart, headersEnd - headersStart);
        if (headers.count('\r') + 1 != headerLines.at(i) || headers.count('\n') + 1 != headerLines.at(i))
            std::abort();
        at = headersEnd + 4 + form.parts().at(i).data.size();
        if (body.mid(at, 2) != "\r\n")
            std::abort();
    }
    return 0;
}
