/*
 * Builds an SQLite file whose second half is garbage, and reads such a file back with a bare QtSql
 * query. Writing goes through the real document database, which must be closed before the raw
 * bytes are replaced. The scan opens its own named connection, so its result owes nothing to the
 * document database's own reading code.
 */
#include "DamagedDatabase.h"

#include "SqliteDocumentDatabase.h"
#include "TaskRunner.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr qint64 kPageSize = 4096; // SQLite's default

} // namespace

void writeDamagedDatabase(const QString &path, int count)
{
    {
        SqliteDocumentDatabase db(path);
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString error = failureOf(db.setData({"users", "u1", "favorites", id},
                                                       {{"title", QString(1800, QLatin1Char('t'))},
                                                        {"addedAt", DocumentDatabase::serverTimestamp()}}));
            if (!error.isEmpty())
                qFatal("Cannot write the fixture: %s", qPrintable(error));
        }
    } // closing the last connection folds the log into the file
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("Cannot open the fixture: %s", qPrintable(file.errorString()));
    const qint64 pages = file.size() / kPageSize;
    // Integer division lands on a page boundary: with 21 pages the overwriting starts at byte
    // 40960 (page index 10) and covers 11 pages.
    file.seek(pages / 2 * kPageSize);
    file.write(QByteArray((pages - pages / 2) * kPageSize, '\xa5'));
}

RawScan scanDatabaseFile(const QString &path)
{
    RawScan scan;
    const QString name = QStringLiteral("raw-scan");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return {{}, db.lastError().text()};
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT id, fields FROM documents ORDER BY rowid"))) {
            while (query.next())
                scan.ids << query.value(0).toString();
        }
        // Holds the text of a failed exec as well as of a next() that stopped on damage; a scan
        // that reaches the end leaves it empty.
        scan.error = query.lastError().text();
    }
    // The query and the connection object must be gone before the name is removed, hence the inner
    // block.
    QSqlDatabase::removeDatabase(name);
    return scan;
}
