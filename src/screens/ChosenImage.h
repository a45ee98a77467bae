#pragma once

#include <QByteArray>
#include <QString>
#include <qcorotask.h>

// An image file the member picked for an upload.

// Its whole content, read off the main thread at the priority of work the member waits for;
// throws PlatformError with the platform's text when it cannot be read.
QCoro::Task<QByteArray> readChosenImage(QString path);
// The media type the site is told, by the file name's extension in any case: PNG and HEIC by
// name, anything else (JPEG, no extension) as JPEG.
QString chosenImageMediaType(const QString &fileName);
