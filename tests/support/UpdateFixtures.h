#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Trees, archives and stub programs for the updater's tests.
namespace UpdateFixtures {

inline constexpr auto kIdentifier = "org.velmora.test";
inline constexpr auto kTeam = "TESTTEAM";

// Makes `dir`/Velmora.app laid out as an installed app: Info.json, bin/velmora (a stub that
// appends `label` to `markerFile` when started), a library with a versioned link, a QML file.
QString makeApp(const QString &dir, const QString &label, const QString &markerFile,
                const QString &identifier = QString::fromLatin1(kIdentifier), const QString &version = {});

// Zips `folder` (a child of `parentDir`) into `zipPath`, keeping links and modes.
void zipFolder(const QString &parentDir, const QString &folder, const QString &zipPath);

// `zip` whose directory and local header give `entry` the unpacked size `size`, whatever its
// data inflates to.
QByteArray declareSize(QByteArray zip, const QString &entry, quint32 size);

// Every entry below `root`: relative path to type, mode and content (or link target).
QMap<QString, QString> snapshot(const QString &root);

// Writes an executable shell script.
void writeScript(const QString &path, const QString &body);

// A stub of `realTool` that fails on the given call numbers (counted across calls in
// `counterFile`) and otherwise runs the real tool.
void writeFailingStub(const QString &path, const QString &realTool, const QList<int> &failingCalls,
                      const QString &counterFile);

// The id of a process that has ended.
qint64 endedProcessId();

QStringList readLines(const QString &path);

} // namespace UpdateFixtures
