/*
 * Reads a picked image into memory with a size limit, turning file errors into texts fit to show,
 * and chooses its media type from the name alone, without looking at the content. The background
 * variant runs the same read, so both give the same errors.
 */
#include "ChosenImage.h"

#include "BackgroundTask.h"
#include "RegularFile.h"

#include <QFileInfo>
#include <QLocale>
#include <cstring>

QByteArray readChosenImageFile(const QString &path, qint64 maxBytes)
{
    try {
        return readRegularFile(path, maxBytes, FollowLinks::yes);
    } catch (const RegularFileError &e) {
        const QString name = QFileInfo(path).fileName();
        switch (e.reason()) {
        case RegularFileError::Reason::unreadable:
            // The platform's own words, without the path the member just picked.
            throw PlatformError(QString::fromLocal8Bit(std::strerror(e.errorNumber())));
        case RegularFileError::Reason::notRegularFile:
            throw PlatformError(QStringLiteral("“%1” is not an ordinary file.").arg(name));
        case RegularFileError::Reason::tooLarge:
            throw PlatformError(chosenImageTooLargeText(QStringLiteral("“%1”").arg(name), maxBytes));
        }
        throw;
    }
}

QString chosenImageTooLargeText(const QString &subject, qint64 maxBytes)
{
    // The limit is inclusive but the text says "smaller than", hence the added byte: 14,999,999
    // becomes 15,000,000, shown as "15 MB". The C locale keeps the number's form the same on every
    // system.
    return QStringLiteral("%1 is too large: the site takes photos smaller than %2.")
        .arg(subject, QLocale::c().formattedDataSize(maxBytes + 1, 0, QLocale::DataSizeSIFormat));
}

QCoro::Task<QByteArray> readChosenImage(QString path, qint64 maxBytes)
{
    // The path is captured by value because the read can outlast this call.
    return runInBackground<QByteArray>([path, maxBytes] { return readChosenImageFile(path, maxBytes); },
                                       QThread::NormalPriority);
}

QString chosenImageMediaType(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"png")
        return QStringLiteral("image/png");
    if (extension == u"heic")
        return QStringLiteral("image/heic");
    return QStringLiteral("image/jpeg");
}
