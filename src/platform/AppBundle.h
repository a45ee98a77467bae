#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// An installed app folder ("Velmora.app"): the executable, its libraries and QML, and an
// Info.json that names the app's identifier and version.
class AppBundle
{
public:
    static constexpr auto kInfoFileName = "Info.json";
    static constexpr auto kIdentifierKey = "CFBundleIdentifier";
    static constexpr auto kShortVersionKey = "CFBundleShortVersionString";

    explicit AppBundle(QString path) : m_path(std::move(path)) {}

    // The folder of the running app: the executable's, or the one above its bin/.
    static QString mainBundlePath();

    QString path() const { return m_path; }
    // The info dictionary, or none when the file is missing or not a JSON object.
    std::optional<QJsonObject> infoDictionary() const;
    // A text value of the info dictionary, or none.
    std::optional<QString> infoString(const char *key) const;
    std::optional<QString> identifier() const { return infoString(kIdentifierKey); }

private:
    QString m_path;
};
