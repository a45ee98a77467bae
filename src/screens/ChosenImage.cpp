/*
 * Reads a picked image in the background and derives its media type from the file name alone. The
 * two steps are independent: the type is not checked against the bytes that were read.
 */
#include "ChosenImage.h"

#include "BackgroundTask.h"
#include "PlatformError.h"

#include <QFile>
#include <QFileInfo>

QCoro::Task<QByteArray> readChosenImage(QString path)
{
    // The lambda captures its own copy of the path, so the job does not depend on this function's
    // parameter after the return.
    return runInBackground<QByteArray>(
        [path] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw PlatformError(file.errorString());
            QByteArray data = file.readAll();
            // readAll has no error result and may return only part of the content, so the file's
            // error state is checked before the data is handed on.
            if (file.error() != QFileDevice::NoError)
                throw PlatformError(file.errorString());
            return data;
        },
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
