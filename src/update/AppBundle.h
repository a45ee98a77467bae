#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// An installed app folder ("Velmora.app"): Info.json at its top, which names the app's
// identifier and version, the program in bin/, and its libraries and QML beside it.
class AppBundle
{
public:
    static constexpr auto kInfoFileName = "Info.json";
    static constexpr auto kProgramPath = "bin/velmora";
    static constexpr auto kIdentifierKey = "CFBundleIdentifier";
    static constexpr auto kShortVersionKey = "CFBundleShortVersionString";
    static constexpr auto kBuildVersionKey = "CFBundleVersion";

    explicit AppBundle(QString path) : m_path(std::move(path)) {}

    // The folder of the running app: the one above its bin/ when that holds Info.json, else
    // the program's own folder (a build tree, which is no app folder).
    static QString mainBundlePath();

    QString path() const { return m_path; }
    // The info dictionary, or none when Info.json is missing, not a regular file or not a
    // JSON object.
    std::optional<QJsonObject> infoDictionary() const;
    // A text value of the info dictionary, or none.
    std::optional<QString> infoString(const char *key) const;
    std::optional<QString> identifier() const { return infoString(kIdentifierKey); }

    // Whether the folder is laid out as an installed app: Info.json and bin/velmora are
    // regular files (not links), the program executable. Only such a folder may be replaced.
    bool hasInstalledLayout() const;

private:
    QString m_path;
};
