#pragma once

#include <QString>
#include <QStringList>

// A document database file damaged part-way: `count` favourites of member "u1" ("v00", "v01"…,
// written in that order, each about half a page), then every page from the middle of the file
// on overwritten. A scan reads the first documents, then meets the damage.
void writeDamagedDatabase(const QString &path, int count);

// The ids a plain SQLite scan of the file reads before it stops, and the error it stops with.
struct RawScan
{
    QStringList ids;
    QString error;
};
RawScan scanDatabaseFile(const QString &path);
