/*
 * Loads an INI file into a map once and answers the getters from it; blank text gives the default,
 * or an empty value where there is none. fromFile hands back an object even when the file is
 * missing or broken: a problem with the file is kept as text, and problems() reports it together
 * with the values that fail their checks. Several URLs are built from siteBaseURL, so a wrong
 * value there shows up in them too.
 */
#include "AppSettings.h"

#include "RegularFile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <utility>

AppSettings::AppSettings(const QVariantMap &values, QObject *parent) : QObject(parent), m_values(values) {}

QString AppSettings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmora/settings.ini");
}

namespace {

// QSettings parses files, not byte arrays, so the text goes through a temporary file that is
// removed when the function returns.
bool readsAsIni(const QByteArray &text)
{
    QTemporaryFile file;
    // QSettings opens the file by name, so bytes still waiting in this object's buffer would be
    // missed without the flush.
    if (!file.open() || file.write(text) != text.size() || !file.flush())
        return false;
    QSettings settings(file.fileName(), QSettings::IniFormat);
    settings.allKeys(); // sections are parsed when first used
    return settings.status() != QSettings::FormatError;
}

// The settings are a few dozen short lines; a far larger file is refused.
constexpr qint64 kMaxFileBytes = 64 * 1024;

// QSettings tells only that a file did not parse. The first line at which a growing part of
// the file stops parsing is the one its reader refused.
QString unreadableLine(const QByteArray &file)
{
    const QList<QByteArray> lines = file.split('\n');
    QByteArray text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += lines[i] + '\n';
        if (!readsAsIni(text))
            return QStringLiteral("line %1 is not key=value, [section] or ;comment: %2")
                .arg(i + 1)
                .arg(QString::fromUtf8(lines[i].trimmed()));
    }
    // Reached when every growing part parsed, although the whole file had been refused.
    return QStringLiteral("the file is not key=value lines, [sections] and ;comments");
}

} // namespace

// Without a parent the caller owns the returned object.
AppSettings *AppSettings::fromFile(const QString &path, QObject *parent)
{
    // Kept only to find the bad line later; the values themselves come from QSettings below.
    QByteArray text;
    try {
        // A link is followed: the file may be kept elsewhere with the member's other settings.
        text = readRegularFile(path, kMaxFileBytes, FollowLinks::yes);
    } catch (const RegularFileError &e) {
        QString problem;
        if (e.reason() == RegularFileError::Reason::tooLarge)
            problem = QStringLiteral("the file is larger than 64 KiB");
        else if (e.reason() == RegularFileError::Reason::notRegularFile)
            problem = QStringLiteral("it is not a regular file (a folder, a device or a pipe)");
        // Missing or unreadable, the defaults hold, as they always have.
        if (!problem.isEmpty()) {
            auto *settings = new AppSettings({}, parent);
            settings->m_fileProblem = problem;
            return settings;
        }
    }
    QVariantMap values;
    QSettings file(path, QSettings::IniFormat);
    // allKeys makes QSettings parse the file, so the status is asked for only after this loop. A
    // key inside a section arrives as "section/key". After a format error, whatever keys were read
    // are still kept beside the problem text.
    for (const QString &key : file.allKeys())
        values.insert(key, file.value(key));
    auto *settings = new AppSettings(values, parent);
    if (file.status() == QSettings::FormatError)
        settings->m_fileProblem = unreadableLine(text);
    return settings;
}

// A missing key and one holding only spaces both give an empty string, which the getters take as
// unset.
QString AppSettings::value(const QString &key) const
{
    return m_values.value(key).toString().trimmed();
}

namespace {
QUrl originFrom(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return QUrl(text, QUrl::StrictMode);
}
} // namespace

QUrl AppSettings::siteBaseURL() const
{
    const QString text = value(QStringLiteral("siteBaseURL"));
    return originFrom(text.isEmpty() ? QString::fromLatin1(kDefaultSiteBaseURL) : text);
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

QUrl AppSettings::videoEmbedBaseURL() const
{
    const QString text = value(QStringLiteral("videoEmbedBaseURL"));
    return text.isEmpty() ? siteBaseURL() : originFrom(text);
}

namespace {
// Only blank text selects the fallback; malformed text gives an invalid URL, not the default.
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

QUrl AppSettings::facebookProfileURL() const
{
    return urlOr(value(QStringLiteral("facebookProfileURL")), "https://graph.facebook.com/v18.0/me");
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
    // "123.apps.example.com" becomes "com.example.apps.123". With no client identifier the list is
    // empty and so is the result.
    QStringList labels = googleClientID().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    std::reverse(labels.begin(), labels.end());
    return labels.join(QLatin1Char('.'));
}

SignInSettings AppSettings::signInSettings() const
{
    // Filled by position, so this order must match the one SignInSettings expects; swapping two
    // values of the same type would still compile.
    return {siteBaseURL(),          appleAuthorizeURL(), appleServicesID(),
            facebookAuthorizeURL(), facebookAppID(),     googleAuthorizeURL(),
            googleTokenURL(),       googleClientID(),    googleReversedClientID()};
}

namespace {

bool isWeb(const QUrl &u)
{
    return u.isValid() && !u.isRelative() && !u.host().isEmpty() &&
           (u.scheme() == u"https" || u.scheme() == u"http");
}

// Scheme, host and port only: the player appends "/embed/" and the id to it.
bool isWebOrigin(const QUrl &u)
{
    return isWeb(u) && u.path().isEmpty() && u.userInfo().isEmpty() && !u.hasQuery() && !u.hasFragment();
}

} // namespace

bool AppSettings::isUsableApiBaseURL(const QUrl &url)
{
    return isWeb(url) && url.path().endsWith(QLatin1Char('/')) && !url.hasQuery() && !url.hasFragment();
}

QString AppSettings::updateBundleIdentifier() const
{
    const QString text = value(QStringLiteral("updateBundleIdentifier"));
    // QStringLiteral works at compile time, so the build must define this macro as a string
    // literal.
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

// "0", "-5", "10 MB" and a number too large for qint64 all give 0, not the fallback, and
// problems() reports that 0 as a bad setting.
qint64 AppSettings::byteCount(const QString &key, qint64 fallback) const
{
    const QString text = value(key);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const qint64 bytes = text.toLongLong(&ok);
    return ok && bytes > 0 ? bytes : 0;
}

qint64 AppSettings::updateMaxDownloadBytes() const
{
    return byteCount(QStringLiteral("updateMaxDownloadBytes"), qint64(1) << 30);
}

qint64 AppSettings::apiMaxReplyBytes() const
{
    return byteCount(QStringLiteral("apiMaxReplyBytes"), qint64(16) << 20);
}

QStringList AppSettings::problems() const
{
    QStringList out;
    if (!m_fileProblem.isEmpty())
        out << m_fileProblem;
    if (!isWeb(siteBaseURL()))
        out << QStringLiteral("siteBaseURL must be an absolute http(s) URL, got \"%1\"")
                   .arg(value(QStringLiteral("siteBaseURL")));
    // The message shows the resulting URL, not the raw setting, because the setting may be blank
    // and the URL derived from the site.
    const QUrl api = apiBaseURL();
    if (!isUsableApiBaseURL(api))
        out << QStringLiteral("apiBaseURL must be an absolute http(s) URL ending in \"/\", got \"%1\"")
                   .arg(api.toString());
    if (!isWeb(updateFeedURL()))
        out << QStringLiteral("updateFeedURL must be an absolute http(s) URL, got \"%1\"")
                   .arg(value(QStringLiteral("updateFeedURL")));
    for (const auto &[key, bytes] :
         {std::pair{QStringLiteral("updateMaxDownloadBytes"), updateMaxDownloadBytes()},
          std::pair{QStringLiteral("apiMaxReplyBytes"), apiMaxReplyBytes()}}) {
        if (bytes <= 0)
            out << QStringLiteral("%1 must be a positive whole number of bytes, got \"%2\"")
                       .arg(key, value(key));
    }
    // Unset, it follows the site base URL, which is checked above.
    if (!value(QStringLiteral("videoEmbedBaseURL")).isEmpty() && !isWebOrigin(videoEmbedBaseURL()))
        out << QStringLiteral("videoEmbedBaseURL must be an http(s) origin (scheme, host and port only), "
                              "got \"%1\"")
                   .arg(value(QStringLiteral("videoEmbedBaseURL")));
    return out;
}

bool AppSettings::reduceMotion() const
{
    // Read as a QVariant, without the trimming in value(): empty text, "0" and "false" mean false,
    // and other text, even "no", means true.
    return m_values.value(QStringLiteral("reduceMotion")).toBool();
}
