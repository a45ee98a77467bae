#pragma once

#include <QByteArray>
#include <QString>

// Reads the whole of `path` when it is a regular file of at most `maxBytes` bytes. A link is
// not followed, and a device, pipe or socket is refused without reading (or waiting on) it, so
// a planted link to /dev/zero or a pipe cannot make the caller read forever. Throws
// PlatformError with the reason.
QByteArray readRegularFile(const QString &path, qint64 maxBytes);
