/*
 * Turns changes of a collection into queued deliveries, each looked up again by id when it runs,
 * so a listen removed meanwhile is skipped. add() and collectionChanged() go through schedule() to
 * deliver(), which fetches at that moment; failCollection() queues an error without fetching. The
 * queued calls hold a bare `this`, so this object has to live as long as its context.
 */
#include "DocumentListeners.h"

#include <QPointer>

DocumentListeners::DocumentListeners(QObject *context, Fetch fetch)
    : m_context(context), m_fetch(std::move(fetch))
{}

ListenerRegistration DocumentListeners::add(const DocumentQuery &query, SnapshotListener listener)
{
    const quint64 id = m_nextId++;
    m_listeners.emplace(id, Listener{query, std::move(listener)});
    schedule(id);
    return ListenerRegistration([context = QPointer<QObject>(m_context), this, id] {
        // A handle may outlive the context; the map is then left alone.
        if (context)
            m_listeners.erase(id);
    });
}

void DocumentListeners::collectionChanged(const QStringList &collection)
{
    for (auto &[id, listener] : m_listeners) {
        if (listener.query.collection == collection)
            schedule(id);
    }
}

void DocumentListeners::failCollection(const QStringList &collection, const DocumentDatabaseError &error)
{
    for (auto &[id, listener] : m_listeners) {
        if (listener.query.collection != collection)
            continue;
        QMetaObject::invokeMethod(
            m_context,
            [this, id = id, error] {
                const auto it = m_listeners.find(id);
                if (it == m_listeners.end())
                    return;
                // A copy, since the callback may remove its own listen and so destroy the stored
                // one.
                const SnapshotListener callback = it->second.callback;
                callback(std::nullopt, error);
            },
            Qt::QueuedConnection);
    }
}

QList<DocumentQuery> DocumentListeners::queries() const
{
    QList<DocumentQuery> out;
    for (const auto &[id, listener] : m_listeners)
        out.append(listener.query);
    return out;
}

void DocumentListeners::schedule(quint64 id)
{
    Listener &listener = m_listeners.at(id);
    // Three changes before the event loop turns give one delivery, which reads the state after the
    // third.
    if (listener.pending)
        return;
    listener.pending = true;
    QMetaObject::invokeMethod(
        m_context, [this, id] { deliver(id); }, Qt::QueuedConnection);
}

void DocumentListeners::deliver(quint64 id)
{
    const auto it = m_listeners.find(id);
    if (it == m_listeners.end())
        return;
    // Cleared before the fetch and the callback, so a change made from within them queues a new
    // delivery.
    it->second.pending = false;
    // Copies: the callback may remove this listen or add others.
    const DocumentQuery query = it->second.query;
    const SnapshotListener callback = it->second.callback;
    std::optional<QList<DocumentSnapshot>> documents;
    std::optional<DocumentDatabaseError> error;
    try {
        documents = query.ordered(m_fetch(query.collection));
    } catch (const DocumentDatabaseError &e) {
        error = e;
    }
    callback(documents, error);
}
