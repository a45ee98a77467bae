/*
 * Builds small app folders, archives and shell scripts for update tests, and reads back what
 * happened to them. A made app appends its label to a marker file when run, so reading that file's
 * lines tells which copy was started and how often. Snapshots taken before and after an operation
 * compare as plain maps. The other helpers provoke failures: a tool that fails on chosen calls, an
 * archive that misstates an entry's size, and the id of a process that has ended.
 */
#include "UpdateFixtures.h"

#include "InstallerScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdateFixtures {

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure this marks the test failed but returns from this helper only; the caller carries
    // on.
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

} // namespace

void writeScript(const QString &path, const QString &body)
{
    writeFile(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
    // A rewritten file keeps its old mode, so the execute bits are set explicitly each time.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

QString makeApp(const QString &dir, const QString &label, const QString &markerFile,
                const QString &identifier, const QString &version)
{
    const QString app = dir + QStringLiteral("/Velmora.app");
    QDir().mkpath(app + QStringLiteral("/bin"));
    QDir().mkpath(app + QStringLiteral("/lib"));
    QDir().mkpath(app + QStringLiteral("/qml"));
    QJsonObject info{{QStringLiteral("CFBundleIdentifier"), identifier}};
    // An empty version leaves the key out altogether, giving an app that states no version.
    if (!version.isEmpty())
        info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    writeFile(app + QStringLiteral("/Info.json"), QJsonDocument(info).toJson());
    writeScript(app + QStringLiteral("/bin/velmora"),
                QStringLiteral("echo %1 >> %2").arg(label, InstallerScript::shellQuote(markerFile)));
    writeFile(app + QStringLiteral("/lib/libvm.so.1"), "library " + label.toUtf8());
    // The relative target keeps the link valid when the whole folder is moved or unpacked
    // elsewhere.
    QFile::link(QStringLiteral("libvm.so.1"), app + QStringLiteral("/lib/libvm.so"));
    writeFile(app + QStringLiteral("/qml/Main.qml"), "// " + label.toUtf8() + "\n");
    return app;
}

void zipFolder(const QString &parentDir, const QString &folder, const QString &zipPath)
{
    QProcess zip;
    zip.setWorkingDirectory(parentDir);
    // The y option stores symbolic links as links instead of copying their targets, and the
    // working directory makes entry names start at the folder.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-qry"), zipPath, folder});
    QVERIFY(zip.waitForFinished());
    QCOMPARE(zip.exitCode(), 0);
}

QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat describes a link itself, where stat would follow it and hide the difference
        // between a link and a copy.
        struct stat st
        {
        };
        ::lstat(QFile::encodeName(path).constData(), &st);
        // A value starts with type and permissions in octal: "100644" plus a hash for a regular
        // file, "40755" alone for a folder, or a mode starting with 120 plus the target for a
        // link.
        QString value = QString::number(st.st_mode, 8);
        if (S_ISLNK(st.st_mode)) {
            QByteArray target(4096, '\0');
            target.truncate(
                ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size())));
            value += QStringLiteral(" -> ") + QFile::decodeName(target);
        } else if (S_ISREG(st.st_mode)) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            value += QLatin1Char(' ') +
                     QString::fromLatin1(
                         QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        }
        // Keys are relative to the root, so trees in different places can be compared; pass both
        // roots in the same form, with or without a trailing slash.
        out.insert(path.mid(root.size()), value);
    }
    return out;
}

void writeFailingStub(const QString &path, const QString &realTool, const QList<int> &failingCalls,
                      const QString &counterFile)
{
    QStringList calls;
    for (int n : failingCalls)
        calls << QString::number(n);
    const QString counter = InstallerScript::shellQuote(counterFile);
    // Each call is a new process, so the count lives in a file. For failing calls 2 and 12 the
    // script searches " 2 12 " for the count between spaces, so call 1 does not match the 12.
    // Failing calls exit with 1 without running the real tool; the others hand over to it with the
    // same arguments.
    writeScript(path, QStringLiteral("n=$(cat %1 2>/dev/null || echo 0)\n"
                                     "n=$((n + 1))\n"
                                     "echo $n > %1\n"
                                     "case \" %2 \" in *\" $n \"*) exit 1 ;; esac\n"
                                     "exec %3 \"$@\"")
                          .arg(counter, calls.join(QLatin1Char(' ')), InstallerScript::shellQuote(realTool)));
}

QByteArray declareSize(QByteArray zip, const QString &entry, quint32 size)
{
    const QByteArray name = entry.toUtf8();
    // Walks the ZIP central directory by its record signature until the entry's name matches.
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        const uchar *central = reinterpret_cast<const uchar *>(zip.constData() + at);
        const quint16 nameLength = qFromLittleEndian<quint16>(central + 28);
        if (zip.mid(at + 46, nameLength) != name)
            continue;
        const quint32 local = qFromLittleEndian<quint32>(central + 42);
        // The uncompressed size stands in both the central record and the local header, so both
        // are changed; the data and its compressed size stay as they were.
        qToLittleEndian<quint32>(size, zip.data() + at + 24);
        qToLittleEndian<quint32>(size, zip.data() + local + 22);
        return zip;
    }
    qWarning("No entry %s in the archive", name.constData());
    // An empty array tells the caller that no entry had this name.
    return {};
}

qint64 endedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    // Waiting also reaps the shell, so the id it printed no longer names a process, though the
    // system may reuse it later.
    p.waitForFinished();
    return p.readAllStandardOutput().trimmed().toLongLong();
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as no lines, so a marker that was never written means
    // nothing ran.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace UpdateFixtures
