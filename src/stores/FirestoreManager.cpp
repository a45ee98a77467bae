/*
 * Mirrors one member's three saved collections in memory and writes toggles back to the database.
 * startListening() opens the listens, and each snapshot that arrives replaces the matching set or
 * list whole and raises its signal. A toggle goes the other way: it changes the same memory first,
 * raises the signal, and then waits for write(). The two paths are not merged, so a snapshot
 * overwrites whatever a toggle left there. Toggles take the member id themselves and also work
 * without a listen, but then no snapshot corrects the memory.
 */
#include "FirestoreManager.h"

#include "AppError.h"
#include "Clock.h"
#include "StoresLogging.h"
#include "VariantList.h"

namespace {

const QString kUsers = QStringLiteral("users");
const QString kPhotoLikes = QStringLiteral("photoLikes");

bool isDigit(QChar c)
{
    // Compares with the ASCII digits only; QChar::isDigit() would also accept the decimal digits
    // of other scripts.
    return c >= u'0' && c <= u'9';
}

} // namespace

FirestoreManager::FirestoreManager(DocumentDatabase *database, Clock *clock, QObject *parent)
    : QObject(parent), m_database(database), m_clock(clock ? clock : SystemClock::instance())
{}

FirestoreManager::~FirestoreManager()
{
    stopListening();
}

void FirestoreManager::startListening(const QString &uid)
{
    // Ends the old listens before the id is checked, so a call with an unusable id leaves no
    // listen running for the previous member.
    stopListening();
    // An id that is not one path segment could name another member's documents.
    if (!m_database || !DocumentDatabase::isValidSegment(uid))
        return;
    // Both saved lists are asked for in the order of their dates because applySnapshot() keeps the
    // order it is given; the photo likes become a set and need none.
    const QString orderField = QStringLiteral("addedAt");
    m_favorites.listener = listenTo({{kUsers, uid, m_favorites.collection}, orderField, true},
                                    &FirestoreManager::favoritesChanged);
    m_watchlist.listener = listenTo({{kUsers, uid, m_watchlist.collection}, orderField, true},
                                    &FirestoreManager::watchlistChanged);
    m_photoLikesListener = listenTo({{kUsers, uid, kPhotoLikes}}, &FirestoreManager::photoLikesChanged);
}

void FirestoreManager::stopListening()
{
    // Each registration is removed and then reset, which makes a second call do nothing and
    // isListening() return false.
    for (auto *listener : {&m_favorites.listener, &m_watchlist.listener, &m_photoLikesListener}) {
        if (*listener)
            (*listener)->remove();
        listener->reset();
    }
}

ListenerRegistration FirestoreManager::listenTo(DocumentQuery query, SnapshotHandler handler)
{
    // The callback holds a QPointer, not a bare `this`, so one that runs after the manager is
    // destroyed finds null and does nothing. The handler is a member function pointer, which lets
    // one lambda serve all three listens. The caller has to check m_database first, as
    // startListening() does.
    return m_database->listen(query, [self = QPointer<FirestoreManager>(this),
                                      handler](const std::optional<QList<DocumentSnapshot>> &documents,
                                               const std::optional<DocumentDatabaseError> &) {
        // A failed listen changes nothing; the registration stays until the member signs out.
        if (self && documents)
            (self->*handler)(*documents);
    });
}

void FirestoreManager::applySnapshot(SavedList &list, const QList<DocumentSnapshot> &documents)
{
    // Set and list are built from the same documents in one pass and replace the old ones
    // together, so both name the same ids and an entry missing from the snapshot disappears.
    QSet<QString> ids;
    QList<SavedVideo> items;
    items.reserve(documents.size());
    for (const DocumentSnapshot &document : documents) {
        ids.insert(document.id);
        items.append(SavedVideo::fromDocument(document));
    }
    list.ids = ids;
    list.items = items;
}

void FirestoreManager::favoritesChanged(const QList<DocumentSnapshot> &documents)
{
    applySnapshot(m_favorites, documents);
    Q_EMIT favoriteIdsChanged();
}

void FirestoreManager::watchlistChanged(const QList<DocumentSnapshot> &documents)
{
    applySnapshot(m_watchlist, documents);
    Q_EMIT watchlistIdsChanged();
}

void FirestoreManager::photoLikesChanged(const QList<DocumentSnapshot> &documents)
{
    QSet<qint64> ids;
    for (const DocumentSnapshot &document : documents) {
        if (const auto id = parsePhotoId(document.id))
            ids.insert(*id);
    }
    m_likedPhotoIds = ids;
    Q_EMIT likedPhotoIdsChanged();
}

std::optional<qint64> FirestoreManager::parsePhotoId(const QString &documentId)
{
    // Only the characters after a sign must be digits: "-12" gives start 1, while "-" alone has
    // size 1 == start and gives none. The check comes before toLongLong() because that would also
    // accept surrounding spaces. "9223372036854775808" passes the digit check but is one above the
    // largest qint64, so ok is false.
    const qsizetype start = documentId.startsWith(u'+') || documentId.startsWith(u'-') ? 1 : 0;
    if (documentId.size() == start ||
        !std::all_of(documentId.begin() + start, documentId.end(), [](QChar c) { return isDigit(c); }))
        return std::nullopt;
    bool ok = false;
    const qint64 id = documentId.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<void> FirestoreManager::toggleFavorite(QString uid, QString videoId, QString title,
                                                   std::optional<QString> thumbnail)
{
    return toggleSaved(&FirestoreManager::m_favorites, &FirestoreManager::favoriteIdsChanged, std::move(uid),
                       std::move(videoId), std::move(title), std::move(thumbnail));
}

QCoro::Task<void> FirestoreManager::toggleWatchlist(QString uid, QString videoId, QString title,
                                                    std::optional<QString> thumbnail)
{
    return toggleSaved(&FirestoreManager::m_watchlist, &FirestoreManager::watchlistIdsChanged, std::move(uid),
                       std::move(videoId), std::move(title), std::move(thumbnail));
}

QCoro::Task<void> FirestoreManager::toggleSaved(SavedList FirestoreManager::*member,
                                                void (FirestoreManager::*changed)(), QString uid,
                                                QString videoId, QString title,
                                                std::optional<QString> thumbnail)
{
    if (!DocumentDatabase::isValidSegment(uid) || !DocumentDatabase::isValidSegment(videoId))
        co_return;
    SavedList &list = this->*member;
    const QStringList path{kUsers, uid, list.collection, videoId};
    std::optional<DocumentFields> fields;
    if (list.ids.contains(videoId)) {
        list.ids.remove(videoId);
        list.items.removeIf([&](const SavedVideo &v) { return v.id == videoId; });
    } else {
        list.ids.insert(videoId);
        // New entries go first to match the newest-first order, with the local time in use until a
        // snapshot brings the stored one.
        list.items.prepend(SavedVideo{videoId, title, thumbnail, m_clock->now()});
        fields = DocumentFields{{QStringLiteral("title"), title},
                                {QStringLiteral("thumbnail"), thumbnail.value_or(QString())},
                                {QStringLiteral("addedAt"), DocumentDatabase::serverTimestamp()}};
    }
    Q_EMIT(this->*changed)();
    co_await write(path, fields);
}

QCoro::Task<void> FirestoreManager::togglePhotoLike(QString uid, qint64 photoId)
{
    if (!DocumentDatabase::isValidSegment(uid))
        co_return;
    // Written in decimal, the form parsePhotoId() reads back: -5 becomes "-5" and then -5 again.
    const QStringList path{kUsers, uid, kPhotoLikes, QString::number(photoId)};
    std::optional<DocumentFields> fields;
    if (m_likedPhotoIds.contains(photoId)) {
        m_likedPhotoIds.remove(photoId);
    } else {
        m_likedPhotoIds.insert(photoId);
        fields = DocumentFields{{QStringLiteral("likedAt"), DocumentDatabase::serverTimestamp()}};
    }
    Q_EMIT likedPhotoIdsChanged();
    co_await write(path, fields);
}

// Writes `fields` to the document, or deletes it without fields. Touches no member after
// the first wait, so the store may go away meanwhile.
QCoro::Task<void> FirestoreManager::write(QStringList path, std::optional<DocumentFields> fields)
{
    // A local copy, since `this` may be gone when the wait ends. Without a database the toggle
    // remains in memory only.
    const QPointer<DocumentDatabase> database = m_database;
    if (!database)
        co_return;
    try {
        if (fields)
            co_await database->setData(path, *fields);
        else
            co_await database->deleteDocument(path);
    } catch (...) {
        // Dropped on purpose: the next snapshot of the collection shows what was stored.
        qCDebug(lcStores, "A saved item was not written: %s",
                qPrintable(errorDescription(std::current_exception())));
    }
}

QVariantList FirestoreManager::likedPhotoIdList() const
{
    QVariantList out;
    for (qint64 id : m_likedPhotoIds)
        out.append(id);
    return out;
}

QVariantList FirestoreManager::favoriteList() const
{
    return toVariantList(m_favorites.items);
}

QVariantList FirestoreManager::watchlistList() const
{
    return toVariantList(m_watchlist.items);
}
