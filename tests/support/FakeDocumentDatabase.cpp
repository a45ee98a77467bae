/*
 * Keeps documents in a map keyed by joined path and tells the listener registry which collection
 * changed after a write. The registry calls back into the map for that collection's current
 * documents. A requested write is logged first, then checked, and only then stored.
 */
#include "FakeDocumentDatabase.h"

FakeDocumentDatabase::FakeDocumentDatabase(QObject *parent)
    : DocumentDatabase(parent), m_listeners(this, [this](const QStringList &collection) {
          const QString prefix = collection.join('/') + QLatin1Char('/');
          QList<DocumentSnapshot> out;
          // Only direct children count: under "users/u1/favorites/" the key
          // "users/u1/favorites/v1" gives "v1", while a rest with another slash belongs to a
          // deeper collection.
          for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it) {
              const QString rest = it.key().mid(prefix.size());
              if (it.key().startsWith(prefix) && !rest.contains(QLatin1Char('/')))
                  out.append({rest, it.value()});
          }
          return out;
      })
{}

ListenerRegistration FakeDocumentDatabase::listen(const DocumentQuery &query, SnapshotListener listener)
{
    return m_listeners.add(query, std::move(listener));
}

void FakeDocumentDatabase::record(QByteArray kind, const QStringList &path, const DocumentFields &fields)
{
    m_operations.append({std::move(kind), path.join('/'), fields});
    // Emitted before the failure check, so a directly connected slot can still call failWrites()
    // for this very operation. A refused operation stays in the log.
    Q_EMIT operationReceived(m_operations.last());
    if (m_writeError)
        throw DocumentDatabaseError(*m_writeError);
    if (!isDocumentPath(path))
        throw DocumentDatabaseError(QStringLiteral("Not a document path: ") + path.join('/'));
}

QCoro::Task<void> FakeDocumentDatabase::setData(QStringList documentPath, DocumentFields fields)
{
    record("set", documentPath, fields);
    putDocument(documentPath, resolveServerTimestamps(fields, serverTime));
    co_return;
}

QCoro::Task<void> FakeDocumentDatabase::deleteDocument(QStringList documentPath)
{
    record("delete", documentPath, {});
    m_documents.remove(documentPath.join('/'));
    // Dropping the last path part leaves the collection. Its listens are told even when no such
    // document was stored.
    m_listeners.collectionChanged(documentPath.mid(0, documentPath.size() - 1));
    co_return;
}

void FakeDocumentDatabase::putDocument(const QStringList &documentPath, const DocumentFields &fields)
{
    m_documents.insert(documentPath.join('/'), fields);
    m_listeners.collectionChanged(documentPath.mid(0, documentPath.size() - 1));
}

void FakeDocumentDatabase::deliverError(const QStringList &collection, const QString &message)
{
    m_listeners.failCollection(collection, DocumentDatabaseError(message));
}
