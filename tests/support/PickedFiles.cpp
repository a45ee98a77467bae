/*
 * Makes one item of the asked kind in a temporary folder and returns its path, which for Missing
 * names nothing. Trouble in making it ends the test program through qFatal, so a returned path
 * needs no further check. The items go when the PickedFiles object does.
 */
#include "PickedFiles.h"

#include "ChosenImage.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

QString PickedFiles::make(Kind kind, const QString &name)
{
    const QString path = m_dir.filePath(name);
    // The bytes are written first, then resize sets the length: unchanged for a small file,
    // stretched without writing the rest for the one over the cap.
    const auto writeFile = [](const QString &at, const QByteArray &bytes, qint64 size) {
        QFile f(at);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.resize(size))
            qFatal("cannot write %s", qPrintable(at));
    };
    switch (kind) {
    case File:
        writeFile(path, fileContent(), fileContent().size());
        break;
    case LinkToFile:
        writeFile(path + QStringLiteral(".target"), fileContent(), fileContent().size());
        if (!QFile::link(path + QStringLiteral(".target"), path))
            qFatal("cannot link %s", qPrintable(path));
        break;
    case Missing:
        break;
    case Pipe:
        // Making the pipe does not open it, so nothing blocks here; a plain open for reading would
        // wait for a writer.
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qFatal("cannot make the pipe %s", qPrintable(path));
        break;
    case LinkToZero:
        if (!QFile::link(QStringLiteral("/dev/zero"), path))
            qFatal("cannot link %s", qPrintable(path));
        break;
    case Folder:
        if (!QDir().mkpath(path))
            qFatal("cannot make %s", qPrintable(path));
        break;
    case OverTheCap:
        writeFile(path, fileContent(), kMaxChosenImageBytes + 1);
        break;
    }
    return path;
}
