#include "AppBundle.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

QString AppBundle::mainBundlePath()
{
    return QCoreApplication::applicationDirPath();
}

std::optional<QJsonObject> AppBundle::infoDictionary() const
{
    QFile file(m_path + QLatin1Char('/') + QLatin1String(kInfoFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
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
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}
