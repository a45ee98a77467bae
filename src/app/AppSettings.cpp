#include "AppSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

AppSettings::AppSettings(const QVariantMap &values, QObject *parent) : QObject(parent), m_values(values) {}

QString AppSettings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmora/settings.ini");
}

AppSettings *AppSettings::fromFile(const QString &path, QObject *parent)
{
    QVariantMap values;
    QSettings file(path, QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        values.insert(key, file.value(key));
    return new AppSettings(values, parent);
}

QString AppSettings::value(const QString &key) const
{
    return m_values.value(key).toString().trimmed();
}

QUrl AppSettings::siteBaseURL() const
{
    QString text = value(QStringLiteral("siteBaseURL"));
    if (text.isEmpty())
        text = QString::fromLatin1(kDefaultSiteBaseURL);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return QUrl(text, QUrl::StrictMode);
}

QUrl AppSettings::apiBaseURL() const
{
    const QString text = value(QStringLiteral("apiBaseURL"));
    if (text.isEmpty())
        return QUrl(siteBaseURL().toString() + QStringLiteral("/api/"), QUrl::StrictMode);
    return QUrl(text, QUrl::StrictMode);
}

QString AppSettings::apiKey() const
{
    return value(QStringLiteral("apiKey"));
}

QUrl AppSettings::updateFeedURL() const
{
    const QString text = value(QStringLiteral("updateFeedURL"));
    if (text.isEmpty())
        return QUrl(siteBaseURL().toString() + QStringLiteral("/api/mac-updates.php"), QUrl::StrictMode);
    return QUrl(text, QUrl::StrictMode);
}

namespace {
QUrl urlOr(const QString &text, const char *fallback)
{
    return QUrl(text.isEmpty() ? QString::fromLatin1(fallback) : text, QUrl::StrictMode);
}
} // namespace

QUrl AppSettings::appleAuthorizeURL() const
{
    return urlOr(value(QStringLiteral("appleAuthorizeURL")), "https://appleid.apple.com/auth/authorize");
}

QString AppSettings::appleServicesID() const
{
    return value(QStringLiteral("appleServicesID"));
}

QUrl AppSettings::facebookAuthorizeURL() const
{
    return urlOr(value(QStringLiteral("facebookAuthorizeURL")),
                 "https://www.facebook.com/v18.0/dialog/oauth");
}

QString AppSettings::facebookAppID() const
{
    return value(QStringLiteral("facebookAppID"));
}

QUrl AppSettings::googleAuthorizeURL() const
{
    return urlOr(value(QStringLiteral("googleAuthorizeURL")), "https://accounts.google.com/o/oauth2/v2/auth");
}

QUrl AppSettings::googleTokenURL() const
{
    return urlOr(value(QStringLiteral("googleTokenURL")), "https://oauth2.googleapis.com/token");
}

QString AppSettings::googleClientID() const
{
    return value(QStringLiteral("googleClientID"));
}

QString AppSettings::googleReversedClientID() const
{
    const QString configured = value(QStringLiteral("googleReversedClientID"));
    if (!configured.isEmpty())
        return configured;
    QStringList labels = googleClientID().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    std::reverse(labels.begin(), labels.end());
    return labels.join(QLatin1Char('.'));
}

namespace {

bool isWeb(const QUrl &u)
{
    return u.isValid() && !u.isRelative() && !u.host().isEmpty() &&
           (u.scheme() == u"https" || u.scheme() == u"http");
}

} // namespace

bool AppSettings::isUsableApiBaseURL(const QUrl &url)
{
    return isWeb(url) && url.path().endsWith(QLatin1Char('/')) && !url.hasQuery() && !url.hasFragment();
}

QString AppSettings::updateBundleIdentifier() const
{
    const QString text = value(QStringLiteral("updateBundleIdentifier"));
    return text.isEmpty() ? QStringLiteral(VELMORA_BUNDLE_IDENTIFIER) : text;
}

QString AppSettings::updateTeamIdentifier() const
{
    const QString text = value(QStringLiteral("updateTeamIdentifier"));
    return text.isEmpty() ? QStringLiteral("VELMORA") : text;
}

QString AppSettings::updatePublicKey() const
{
    return value(QStringLiteral("updatePublicKey"));
}

qint64 AppSettings::updateMaxDownloadBytes() const
{
    const QString text = value(QStringLiteral("updateMaxDownloadBytes"));
    if (text.isEmpty())
        return qint64(1) << 30;
    bool ok = false;
    const qint64 bytes = text.toLongLong(&ok);
    return ok && bytes > 0 ? bytes : 0;
}

QStringList AppSettings::problems() const
{
    QStringList out;
    if (!isWeb(siteBaseURL()))
        out << QStringLiteral("siteBaseURL must be an absolute http(s) URL, got \"%1\"")
                   .arg(value(QStringLiteral("siteBaseURL")));
    const QUrl api = apiBaseURL();
    if (!isUsableApiBaseURL(api))
        out << QStringLiteral("apiBaseURL must be an absolute http(s) URL ending in \"/\", got \"%1\"")
                   .arg(api.toString());
    if (!isWeb(updateFeedURL()))
        out << QStringLiteral("updateFeedURL must be an absolute http(s) URL, got \"%1\"")
                   .arg(value(QStringLiteral("updateFeedURL")));
    if (updateMaxDownloadBytes() <= 0)
        out << QStringLiteral("updateMaxDownloadBytes must be a positive whole number of bytes, got \"%1\"")
                   .arg(value(QStringLiteral("updateMaxDownloadBytes")));
    return out;
}

bool AppSettings::reduceMotion() const
{
    return m_values.value(QStringLiteral("reduceMotion")).toBool();
}
