/*
 * Finds the app folder, reads its Info.json and tells whether it has an installed layout. The info
 * file is read again on every call, so an answer follows what is on disk at that moment.
 */
#include "AppBundle.h"

#include "AppError.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <sys/stat.h>

namespace {

constexpr qint64 kMaxInfoBytes = 1 << 20;

bool isRegularFile(const QString &path, mode_t requiredBits)
{
    struct stat st
    {
    };
    // lstat() looks at the link itself, so a link to a regular file is refused. Every required bit
    // must be set, not just one of them.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & requiredBits) == requiredBits;
}

} // namespace

QString AppBundle::mainBundlePath()
{
    const QDir dir(QCoreApplication::applicationDirPath());
    // For a program in /apps/Demo.app/bin this tests /apps/Demo.app/Info.json and returns
    // /apps/Demo.app; cleanPath() removes the "bin/.." from the result.
    if (dir.dirName() == u"bin" &&
        QFileInfo::exists(dir.filePath(QStringLiteral("../") + QLatin1String(kInfoFileName))))
        return QDir::cleanPath(dir.filePath(QStringLiteral("..")));
    return dir.path();
}

std::optional<QJsonObject> AppBundle::infoDictionary() const
{
    QByteArray bytes;
    try {
        bytes = readRegularFile(m_path + QLatin1Char('/') + QLatin1String(kInfoFileName), kMaxInfoBytes);
    } catch (const AppError &) {
        return std::nullopt;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<QString> AppBundle::infoString(const char *key) const
{
    const auto info = infoDictionary();
    if (!info)
        return std::nullopt;
    const QJsonValue v = info->value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

bool AppBundle::hasInstalledLayout() const
{
    return isRegularFile(m_path + QLatin1Char('/') + QLatin1String(kProgramPath), S_IXUSR) &&
           infoDictionary().has_value();
}
