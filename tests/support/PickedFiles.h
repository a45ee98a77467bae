#pragma once

#include <QString>
#include <QTemporaryDir>

// Things a member may pick in a file dialog, made in a folder of their own: a regular file,
// and the kinds an upload must refuse without waiting on them.
class PickedFiles
{
public:
    enum Kind {
        File,       // a small photo file
        LinkToFile, // a link to one
        Missing,    // gone by the time it is read
        Pipe,       // a pipe without a writer
        LinkToZero, // a link to /dev/zero
        Folder,
        OverTheCap, // one byte more than the site takes (sparse: it costs no disk)
    };

    // `name` is the file name the item is picked under.
    QString make(Kind kind, const QString &name);

    static QByteArray fileContent() { return QByteArrayLiteral("picked photo bytes"); }

private:
    QTemporaryDir m_dir;
};
