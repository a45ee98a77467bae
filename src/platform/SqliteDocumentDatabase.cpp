#include "SqliteDocumentDatabase.h"

#include "Clock.h"
#include "PlatformLogging.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <atomic>

namespace {

constexpr auto kStreamVersion = QDataStream::Qt_6_4;
// SQLITE_READONLY: a write to a database this connection may only read.
const QString kReadOnlyCode = QStringLiteral("8");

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
    m_db.setDatabaseName(m_filePath);
    try {
        if (!m_db.open())
            throw DocumentDatabaseError(QStringLiteral("Cannot open the document database: ") +
                                        m_db.lastError().text());
        // A file this run may only read keeps its journal mode and still serves reads; its
        // writes then fail one by one. The tables it must already have.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"), AllowReadOnly::yes);
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS documents ("
                            "path TEXT PRIMARY KEY NOT NULL, collection TEXT NOT NULL, "
                            "id TEXT NOT NULL, fields BLOB NOT NULL)"));
        exec(QStringLiteral("CREATE INDEX IF NOT EXISTS documents_by_collection ON documents (collection)"));
    } catch (const DocumentDatabaseError &e) {
        m_openError = e.description();
        m_db.close();
        qCWarning(lcPlatform, "%s; saved items are neither read nor stored", qPrintable(m_openError));
    }
}

void SqliteDocumentDatabase::exec(const QString &sql, AllowReadOnly allowReadOnly)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql) &&
        !(allowReadOnly == AllowReadOnly::yes && query.lastError().nativeErrorCode() == kReadOnlyCode))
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
