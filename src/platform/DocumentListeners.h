#pragma once

#include "DocumentDatabase.h"

#include <QObject>
#include <functional>
#include <map>
#include <optional>

// The listens of a document database: each gets the current documents once, then again after
// every change of its collection. Deliveries run later on the context's thread, never inside
// the write or listen that caused them, and never for a listen removed in between.
class DocumentListeners
{
public:
    // Reads a collection's documents now; throws DocumentDatabaseError.
    using Fetch = std::function<QList<DocumentSnapshot>(const QStringList &collection)>;

    DocumentListeners(QObject *context, Fetch fetch);

    ListenerRegistration add(const DocumentQuery &query, SnapshotListener listener);
    void collectionChanged(const QStringList &collection);
    // Sends `error` (and no documents) to every listen on `collection`.
    void failCollection(const QStringList &collection, const DocumentDatabaseError &error);
    int count() const { return int(m_listeners.size()); }
    QList<DocumentQuery> queries() const;

private:
    struct Listener
    {
        DocumentQuery query;
        SnapshotListener callback;
        bool pending = false; // a delivery is queued; later changes ride on it
    };

    void schedule(quint64 id);
    void deliver(quint64 id);

    QObject *m_context;
    Fetch m_fetch;
    quint64 m_nextId = 1;
    std::map<quint64, Listener> m_listeners;
};
