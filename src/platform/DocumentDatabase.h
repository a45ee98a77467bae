#pragma once

#include "DocumentDatabaseError.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qcorotask.h>

// A document's fields: text (QString), numbers (qint64, double), bool, timestamps
// (QDateTime, UTC), null, and lists and maps of these.
using DocumentFields = QVariantMap;

// Written as a field value, makes the database store the time of the write.
struct ServerTimestamp
{
    bool operator==(const ServerTimestamp &) const = default;
};
Q_DECLARE_METATYPE(ServerTimestamp)

struct DocumentSnapshot
{
    QString id;
    DocumentFields fields;
};

// A collection's documents, ordered by one field or, without one, by document id.
struct DocumentQuery
{
    QStringList collection; // path segments: "users", uid, "favorites"
    QString orderByField{};
    bool descending = false;

    // Puts `documents` in the query's order. Documents without the field come last.
    QList<DocumentSnapshot> ordered(QList<DocumentSnapshot> documents) const;
};

// The handle of a running listen; remove() ends it. Dropping the handle does not.
class ListenerRegistration
{
public:
    explicit ListenerRegistration(std::function<void()> remove) : m_remove(std::move(remove)) {}
    ListenerRegistration(ListenerRegistration &&) = default;
    ListenerRegistration &operator=(ListenerRegistration &&) = default;
    ListenerRegistration(const ListenerRegistration &) = delete;
    ListenerRegistration &operator=(const ListenerRegistration &) = delete;

    void remove();

private:
    std::function<void()> m_remove;
};

// Called on the main thread with the query's documents, or with an error and no documents.
using SnapshotListener = std::function<void(const std::optional<QList<DocumentSnapshot>> &documents,
                                            const std::optional<DocumentDatabaseError> &error)>;

// The document database behind the saved items: documents addressed by path, whole-document
// writes, deletes, and listens that get the current documents first and again after each change.
class DocumentDatabase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ListenerRegistration listen(const DocumentQuery &query, SnapshotListener listener) = 0;
    // Replaces the whole document; ServerTimestamp values become the time of the write.
    virtual QCoro::Task<void> setData(QStringList documentPath, DocumentFields fields) = 0;
    virtual QCoro::Task<void> deleteDocument(QStringList documentPath) = 0;

    static QVariant serverTimestamp() { return QVariant::fromValue(ServerTimestamp()); }

    // A segment is one path component: not empty and without "/", so no id can reach
    // another document than the one it names.
    static bool isValidSegment(const QString &segment);
    static bool isCollectionPath(const QStringList &path);
    static bool isDocumentPath(const QStringList &path);
    // Replaces every ServerTimestamp (also inside lists and maps) with `now`.
    static DocumentFields resolveServerTimestamps(const DocumentFields &fields, const QDateTime &now);
};
