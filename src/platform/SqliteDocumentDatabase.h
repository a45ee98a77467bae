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
    // The file is opened (or created) on first use, so a run that never reads or writes does
    // not pay for it; when that fails every operation fails with openError(), which is also
    // logged. A file this run may not write, or one in a folder it may not write, still serves
    // reads.
    explicit SqliteDocumentDatabase(const QString &filePath, Clock *clock = nullptr,
                                    QObject *parent = nullptr);
    ~SqliteDocumentDatabase() override;

    // "documents.sqlite" in the app's data folder.
    static QString defaultFilePath();

    // Both open the file first if nothing has yet.
    bool isOpen();
    QString openError();

    ListenerRegistration listen(const DocumentQuery &query, SnapshotListener listener) override;
    QCoro::Task<void> setData(QStringList documentPath, DocumentFields fields) override;
    QCoro::Task<void> deleteDocument(QStringList documentPath) override;

private:
    void open();
    enum class OpenMode { readWrite, readOnly, unchanging };
    // Opens the file and reads from it; throws DocumentDatabaseError.
    void openAs(OpenMode mode);
    static bool isReadOnlyFailure(const QString &code);
    enum class AllowReadOnly { no, yes };
    void exec(const QString &sql, AllowReadOnly allowReadOnly = AllowReadOnly::no);
    QList<DocumentSnapshot> fetch(const QStringList &collection);
    // Runs one statement in its own transaction; throws DocumentDatabaseError.
    void writeInTransaction(const QString &sql, const QVariantList &values);
    void ensureOpen();

    QString m_filePath;
    bool m_openAttempted = false;
    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_openError;
    QString m_lastErrorCode; // SQLite's, of the last failed step of opening
    Clock *m_clock;
    DocumentListeners m_listeners;
};
