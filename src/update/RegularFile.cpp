#include "RegularFile.h"

#include "PlatformError.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray readRegularFile(const QString &path, qint64 maxBytes)
{
    // Non-blocking, so that opening a pipe never waits for a writer.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw PlatformError::fromErrno(QStringLiteral("Cannot read ") + path, errno);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        throw PlatformError::fromErrno(QStringLiteral("Cannot read ") + path, errno);
    if (!S_ISREG(st.st_mode))
        throw PlatformError(QStringLiteral("Not a regular file: ") + path);

    // One byte more than allowed tells "too large" from "exactly at the limit", whatever the
    // size the file claims.
    QByteArray bytes;
    char chunk[65536];
    while (bytes.size() <= maxBytes) {
        const qint64 want = std::min<qint64>(qint64(sizeof chunk), maxBytes + 1 - bytes.size());
        const ssize_t n = ::read(fd, chunk, size_t(want));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw PlatformError::fromErrno(QStringLiteral("Cannot read ") + path, errno);
        if (n == 0)
            return bytes;
        bytes.append(chunk, n);
    }
    throw PlatformError(QStringLiteral("Larger than %1 bytes: %2").arg(maxBytes).arg(path));
}
