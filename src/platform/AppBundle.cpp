/*
 * Finds the running app's folder and reads texts from its Info.json, which is opened and parsed
 * anew on each request.
 */
#include "AppBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

QString AppBundle::mainBundlePath()
{
    // The executable sits at the top of the folder or, in an installed layout, in its bin/.
    const QDir dir(QCoreApplication::applicationDirPath());
    // Both tests must hold: /opt/app/bin gives /opt/app if /opt/app/Info.json exists, otherwise it
    // stays /opt/app/bin.
    if (dir.dirName() == u"bin" &&
        QFileInfo::exists(dir.filePath(QStringLiteral("../") + QLatin1String(kInfoFileName))))
        return QDir::cleanPath(dir.filePath(QStringLiteral("..")));
    return dir.path();
}

std::optional<QJsonObject> AppBundle::infoDictionary() const
{
    QFile file(m_path + QLatin1Char('/') + QLatin1String(kInfoFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most 1 MiB (1 << 20 = 1,048,576 bytes); JSON cut off there fails to parse and gives
    // none.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(1 << 20));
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
    // A number or a missing key gives none too, rather than an empty text.
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}
