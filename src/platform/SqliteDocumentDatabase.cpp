#include "SqliteDocumentDatabase.h"

#include "Clock.h"
#include "PlatformLogging.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <atomic>

namespace {

constexpr auto kStreamVersion = QDataStream::Qt_6_4;
// SQLITE_READONLY: a write to a database this connection may only read (also, as an extended
// code, a journal that cannot be made in a folder this run may not write).
constexpr int kReadOnlyCode = 8;
// SQLITE_CANTOPEN: among others, a journal that cannot be opened beside the file.
constexpr int kCannotOpenCode = 14;

// The primary result code of SQLite's code as the driver reports it, which may be extended.
int primaryCode(const QString &nativeCode)
{
    return nativeCode.toInt() & 0xff;
}

QString joined(const QStringList &path)
{
    return path.join(QLatin1Char('/'));
}

QByteArray encodeFields(const DocumentFields &fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << fields;
    if (out.status() != QDataStream::Ok)
        throw DocumentDatabaseError(QStringLiteral("A field holds a value the database cannot store"));
    return bytes;
}

DocumentFields decodeFields(const QByteArray &bytes, const QString &path)
{
    DocumentFields fields;
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    in >> fields;
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        qCWarning(lcPlatform, "Document %s is damaged; reading it without fields", qPrintable(path));
        return {};
    }
    return fields;
}

} // namespace

SqliteDocumentDatabase::SqliteDocumentDatabase(const QString &filePath, Clock *clock, QObject *parent)
    : DocumentDatabase(parent), m_filePath(filePath), m_clock(clock ? clock : SystemClock::instance()),
      m_listeners(this, [this](const QStringList &collection) { return fetch(collection); })
{
    static std::atomic<int> counter{0};
    // Each handle needs its own connection name: a second unnamed one would replace the first.
    m_connectionName = QStringLiteral("velmora-documents-%1").arg(++counter);
}

SqliteDocumentDatabase::~SqliteDocumentDatabase()
{
    if (!m_openAttempted)
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString SqliteDocumentDatabase::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/documents.sqlite");
}

bool SqliteDocumentDatabase::isOpen()
{
    open();
    return m_openError.isEmpty();
}

QString SqliteDocumentDatabase::openError()
{
    open();
    return m_openError;
}

void SqliteDocumentDatabase::open()
{
    if (m_openAttempted)
        return;
    m_openAttempted = true;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    std::optional<QString> firstError;
    // A folder this run may not write holds no journal beside the file, and a database in WAL
    // mode cannot then be read as usual: it is read only, first with whatever journal is already
    // there, then as a file that nothing changes (its journal, were there one, unread).
    for (const OpenMode mode : {OpenMode::readWrite, OpenMode::readOnly, OpenMode::unchanging}) {
        try {
            openAs(mode);
            if (mode != OpenMode::readWrite)
                qCDebug(lcPlatform,
                        "The document database opened read-only%s (%s); saved items are read, not stored",
                        mode == OpenMode::unchanging ? " as a file nothing changes" : "",
                        qPrintable(*firstError));
            return;
        } catch (const DocumentDatabaseError &e) {
            m_db.close();
            if (!firstError)
                firstError = e.description();
            if (!isReadOnlyFailure(m_lastErrorCode))
                break;
        }
    }
    m_openError = *firstError;
    qCWarning(lcPlatform, "%s; saved items are neither read nor stored", qPrintable(m_openError));
}

void SqliteDocumentDatabase::openAs(OpenMode mode)
{
    m_lastErrorCode.clear();
    if (mode == OpenMode::unchanging) {
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        m_db.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(m_filePath).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?immutable=1"));
    } else {
        m_db.setConnectOptions(mode == OpenMode::readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                                          : QString());
        m_db.setDatabaseName(m_filePath);
    }
    if (!m_db.open()) {
        m_lastErrorCode = m_db.lastError().nativeErrorCode();
        throw DocumentDatabaseError(QStringLiteral("Cannot open the document database: ") +
                                    m_db.lastError().text());
    }
    if (mode == OpenMode::readWrite) {
        // A file this run may only read keeps its journal mode and still serves reads; its
        // writes then fail one by one. The tables it must already have.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"), AllowReadOnly::yes);
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS documents ("
                            "path TEXT PRIMARY KEY NOT NULL, collection TEXT NOT NULL, "
                            "id TEXT NOT NULL, fields BLOB NOT NULL)"));
        exec(QStringLiteral("CREATE INDEX IF NOT EXISTS documents_by_collection ON documents (collection)"));
    }
    // Reading is what the file must allow, whatever it was opened for.
    exec(QStringLiteral("SELECT 1 FROM documents LIMIT 1"));
}

bool SqliteDocumentDatabase::isReadOnlyFailure(const QString &code)
{
    return primaryCode(code) == kReadOnlyCode || primaryCode(code) == kCannotOpenCode;
}

void SqliteDocumentDatabase::exec(const QString &sql, AllowReadOnly allowReadOnly)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return;
    m_lastErrorCode = query.lastError().nativeErrorCode();
    if (!(allowReadOnly == AllowReadOnly::yes && primaryCode(m_lastErrorCode) == kReadOnlyCode))
        throw DocumentDatabaseError(QStringLiteral("Cannot prepare the document database: ") +
                                    query.lastError().text());
}

void SqliteDocumentDatabase::ensureOpen()
{
    if (!isOpen())
        throw DocumentDatabaseError(m_openError);
}

ListenerRegistration SqliteDocumentDatabase::listen(const DocumentQuery &query, SnapshotListener listener)
{
    return m_listeners.add(query, std::move(listener));
}

QList<DocumentSnapshot> SqliteDocumentDatabase::fetch(const QStringList &collection)
{
    ensureOpen();
    if (!isCollectionPath(collection))
        throw DocumentDatabaseError(QStringLiteral("Not a collection path: ") + joined(collection));
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, path, fields FROM documents WHERE collection = ?"));
    query.addBindValue(joined(collection));
    if (!query.exec())
        throw DocumentDatabaseError(QStringLiteral("Cannot read documents: ") + query.lastError().text());
    QList<DocumentSnapshot> out;
    while (query.next())
        out.append({query.value(0).toString(),
                    decodeFields(query.value(2).toByteArray(), query.value(1).toString())});
    // A scan also ends at an error (a damaged page); what it read so far is not the collection.
    if (query.lastError().isValid())
        throw DocumentDatabaseError(QStringLiteral("Cannot read documents: ") + query.lastError().text());
    return out;
}

void SqliteDocumentDatabase::writeInTransaction(const QString &sql, const QVariantList &values)
{
    if (!m_db.transaction())
        throw DocumentDatabaseError(QStringLiteral("Cannot start a write: ") + m_db.lastError().text());
    QSqlQuery query(m_db);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        const QString text = query.lastError().text();
        m_db.rollback();
        throw DocumentDatabaseError(QStringLiteral("Cannot write the document: ") + text);
    }
    if (!m_db.commit()) {
        const QString text = m_db.lastError().text();
        m_db.rollback();
        throw DocumentDatabaseError(QStringLiteral("Cannot commit the write: ") + text);
    }
}

QCoro::Task<void> SqliteDocumentDatabase::setData(QStringList documentPath, DocumentFields fields)
{
    ensureOpen();
    if (!isDocumentPath(documentPath))
        throw DocumentDatabaseError(QStringLiteral("Not a document path: ") + joined(documentPath));
    const QStringList collection = documentPath.mid(0, documentPath.size() - 1);
    const QByteArray bytes = encodeFields(resolveServerTimestamps(fields, m_clock->now().toUTC()));
    writeInTransaction(
        QStringLiteral("INSERT OR REPLACE INTO documents (path, collection, id, fields) VALUES (?, ?, ?, ?)"),
        {joined(documentPath), joined(collection), documentPath.last(), bytes});
    m_listeners.collectionChanged(collection);
    co_return;
}

QCoro::Task<void> SqliteDocumentDatabase::deleteDocument(QStringList documentPath)
{
    ensureOpen();
    if (!isDocumentPath(documentPath))
        throw DocumentDatabaseError(QStringLiteral("Not a document path: ") + joined(documentPath));
    writeInTransaction(QStringLiteral("DELETE FROM documents WHERE path = ?"), {joined(documentPath)});
    m_listeners.collectionChanged(documentPath.mid(0, documentPath.size() - 1));
    co_return;
}
