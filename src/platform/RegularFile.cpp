#include "RegularFile.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RegularFileError unreadable(const QString &path, int error)
{
    return RegularFileError(
        RegularFileError::Reason::unreadable,
        PlatformError::fromErrno(QStringLiteral("Cannot read ") + path, error).description(), error);
}

RegularFileError notRegular(const QString &path)
{
    return RegularFileError(RegularFileError::Reason::notRegularFile,
                            QStringLiteral("Not a regular file: ") + path);
}

RegularFileError tooLarge(const QString &path, qint64 maxBytes)
{
    return RegularFileError(RegularFileError::Reason::tooLarge,
                            QStringLiteral("Larger than %1 bytes: %2").arg(maxBytes).arg(path));
}

} // namespace

QByteArray readRegularFile(const QString &path, qint64 maxBytes, FollowLinks followLinks)
{
    const QByteArray encoded = QFile::encodeName(path);
    const bool follow = followLinks == FollowLinks::yes;
    // Looked at before it is opened: opening a device may already do something.
    struct stat st
    {
    };
    if ((follow ? ::stat(encoded.constData(), &st) : ::lstat(encoded.constData(), &st)) != 0)
        throw unreadable(path, errno);
    if (!S_ISREG(st.st_mode))
        throw notRegular(path);

    // Non-blocking, so that a pipe put in the file's place since never waits for a writer.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        throw errno == ELOOP ? notRegular(path) : unreadable(path, errno);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &st) != 0)
        throw unreadable(path, errno);
    if (!S_ISREG(st.st_mode))
        throw notRegular(path);
    if (st.st_size > maxBytes)
        throw tooLarge(path, maxBytes);

    // One byte more than allowed tells "too large" from "exactly at the limit", whatever the
    // size the file claimed.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(st.st_size, maxBytes) + 1));
    char chunk[65536];
    while (bytes.size() <= maxBytes) {
        const qint64 want = std::min<qint64>(qint64(sizeof chunk), maxBytes + 1 - bytes.size());
        const ssize_t n = ::read(fd, chunk, size_t(want));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw unreadable(path, errno);
        if (n == 0)
            return bytes;
        bytes.append(chunk, n);
    }
    throw tooLarge(path, maxBytes);
}
