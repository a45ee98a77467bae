#pragma once

#include "PlatformError.h"

#include <QByteArray>
#include <QString>

// Why a file was not read, beside the platform's text.
class RegularFileError : public PlatformError
{
public:
    enum class Reason {
        unreadable,     // missing, not permitted or failing: errorNumber() holds errno
        notRegularFile, // a folder, device, pipe or socket, or a link where none is followed
        tooLarge,
    };

    RegularFileError(Reason reason, QString text, int errorNumber = 0)
        : PlatformError(std::move(text)), m_reason(reason), m_errorNumber(errorNumber)
    {}
    Reason reason() const { return m_reason; }
    int errorNumber() const { return m_errorNumber; }

private:
    Reason m_reason;
    int m_errorNumber;
};

enum class FollowLinks { no, yes };

// Reads the whole of `path` when it is a regular file of at most `maxBytes` bytes. A device,
// pipe or socket is refused without reading (or waiting on) it, so a link to /dev/zero or a
// pipe cannot make the caller read forever, and a file that grows while it is read stops at
// one byte past the limit. A link is refused unless `followLinks` says otherwise; a followed
// link is held to the same rules as its target. Throws RegularFileError.
QByteArray readRegularFile(const QString &path, qint64 maxBytes, FollowLinks followLinks = FollowLinks::no);
