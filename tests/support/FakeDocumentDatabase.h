#pragma once

#include "DocumentDatabase.h"
#include "DocumentListeners.h"

#include <QDateTime>
#include <QMap>

// A scripted document database for tests: documents in memory, a log of every write and delete
// as it was asked for (server-time placeholders left in), failing writes on demand and listen
// errors on demand. Listens behave as in the real database.
class FakeDocumentDatabase : public DocumentDatabase
{
    Q_OBJECT
public:
    struct Operation
    {
        QByteArray kind; // "set" or "delete"
        QString path;    // "users/u1/favorites/v1"
        DocumentFields fields;
    };

    explicit FakeDocumentDatabase(QObject *parent = nullptr);

    ListenerRegistration listen(const DocumentQuery &query, SnapshotListener listener) override;
    QCoro::Task<void> setData(QStringList documentPath, DocumentFields fields) override;
    QCoro::Task<void> deleteDocument(QStringList documentPath) override;

    // Every later write and delete fails with `message` (and changes nothing) until cleared.
    void failWrites(const QString &message) { m_writeError = message; }
    void clearFailures() { m_writeError.reset(); }
    // A change made elsewhere (another device): stored as given and sent to the listens.
    void putDocument(const QStringList &documentPath, const DocumentFields &fields);
    void deliverError(const QStringList &collection, const QString &message);

    QList<Operation> operations() const { return m_operations; }
    bool contains(const QStringList &documentPath) const
    {
        return m_documents.contains(documentPath.join('/'));
    }
    DocumentFields document(const QStringList &documentPath) const
    {
        return m_documents.value(documentPath.join('/'));
    }
    int listenerCount() const { return m_listeners.count(); }
    QList<DocumentQuery> listenedQueries() const { return m_listeners.queries(); }

    // The time that server-time placeholders become.
    QDateTime serverTime = QDateTime(QDate(2026, 2, 1), QTime(10, 0), Qt::UTC);

Q_SIGNALS:
    void operationReceived(const FakeDocumentDatabase::Operation &operation);

private:
    void record(QByteArray kind, const QStringList &path, const DocumentFields &fields);

    QMap<QString, DocumentFields> m_documents; // by joined path
    QList<Operation> m_operations;
    std::optional<QString> m_writeError;
    DocumentListeners m_listeners;
};
