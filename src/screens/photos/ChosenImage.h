#pragma once

#include <QByteArray>
#include <QString>
#include <qcorotask.h>

// An image file the member picked for an upload.

// The largest photo file the site takes.
inline constexpr qint64 kMaxChosenImageBytes = 14'999'999;

// Its whole content when it is an ordinary file (a link is followed to one) of at most
// `maxBytes`; a folder, device or pipe is refused without waiting on it. Throws PlatformError
// with a text for the member: the platform's when the file cannot be read, our own for a file
// that is no ordinary file or too large.
QByteArray readChosenImageFile(const QString &path, qint64 maxBytes = kMaxChosenImageBytes);
// "<subject> is too large: the site takes photos smaller than <size>."
QString chosenImageTooLargeText(const QString &subject, qint64 maxBytes = kMaxChosenImageBytes);
// The same, read off the main thread at the priority of work the member waits for.
QCoro::Task<QByteArray> readChosenImage(QString path, qint64 maxBytes = kMaxChosenImageBytes);
// The media type the site is told, by the file name's extension in any case: PNG and HEIC by
// name, anything else (JPEG, no extension) as JPEG.
QString chosenImageMediaType(const QString &fileName);
