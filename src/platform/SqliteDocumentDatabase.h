#pragma once

#include "DocumentDatabase.h"
#include "DocumentListeners.h"

#include <QSqlDatabase>

class Clock;

// The document database kept on this machine: one SQLite file, one row per document path,
// each write its own transaction, listeners told after the commit.
class SqliteDocumentDatabase : public DocumentDatabase
{
    Q_OBJECT
public:
    // Opens (or creates) the file; when that fails every operation fails with openError().
    explicit SqliteDocumentDatabase(const QString &filePath, Clock *clock = nullptr,
                                    QObject *parent = nullptr);
    ~SqliteDocumentDatabase() override;

    // "documents.sqlite" in the app's data folder.
    static QString defaultFilePath();

    bool isOpen() const { return m_openError.isEmpty(); }
    QString openError() const { return m_openError; }

    ListenerRegistration listen(const DocumentQuery &query, SnapshotListener listener) override;
    QCoro::Task<void> setData(QStringList documentPath, DocumentFields fields) override;
    QCoro::Task<void> deleteDocument(QStringList documentPath) override;

private:
    void open(const QString &filePath);
    void exec(const QString &sql);
    QList<DocumentSnapshot> fetch(const QStringList &collection);
    // Runs one statement in its own transaction; throws DocumentDatabaseError.
    void writeInTransaction(const QString &sql, const QVariantList &values);
    void ensureOpen() const;

    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_openError;
    Clock *m_clock;
    DocumentListeners m_listeners;
};
