#pragma once

#include "DocumentDatabase.h"
#include "SavedVideo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <qcorotask.h>

class Clock;

// The signed-in member's saved items: favourite episodes, watchlist and liked fan photos,
// mirrored from the document database under "users/<member id>". Toggles change the sets at
// once and then write; the listens bring every stored change back.
class FirestoreManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList favoriteIds READ favoriteIdList NOTIFY favoriteIdsChanged)
    Q_PROPERTY(QStringList watchlistIds READ watchlistIdList NOTIFY watchlistIdsChanged)
    Q_PROPERTY(QVariantList likedPhotoIds READ likedPhotoIdList NOTIFY likedPhotoIdsChanged)
    Q_PROPERTY(QVariantList favorites READ favoriteList NOTIFY favoriteIdsChanged)
    Q_PROPERTY(QVariantList watchlist READ watchlistList NOTIFY watchlistIdsChanged)
public:
    using SavedVideo = ::SavedVideo;

    // `clock` dates the entries a toggle adds before the database has its own time.
    explicit FirestoreManager(DocumentDatabase *database, Clock *clock = nullptr, QObject *parent = nullptr);
    ~FirestoreManager() override;

    const QSet<QString> &favoriteIds() const { return m_favorites.ids; }
    const QSet<QString> &watchlistIds() const { return m_watchlist.ids; }
    const QSet<qint64> &likedPhotoIds() const { return m_likedPhotoIds; }
    const QList<SavedVideo> &favorites() const { return m_favorites.items; }
    const QList<SavedVideo> &watchlist() const { return m_watchlist.items; }
    bool isListening() const { return m_photoLikesListener.has_value(); }

    Q_INVOKABLE bool isFavorite(const QString &videoId) const { return m_favorites.ids.contains(videoId); }
    Q_INVOKABLE bool isOnWatchlist(const QString &videoId) const { return m_watchlist.ids.contains(videoId); }
    Q_INVOKABLE bool isPhotoLiked(qint64 photoId) const { return m_likedPhotoIds.contains(photoId); }

    // Never fail: a failed write or delete is dropped and the in-memory change stays until
    // the next snapshot of that collection.
    QCoro::Task<void> toggleFavorite(QString uid, QString videoId, QString title,
                                     std::optional<QString> thumbnail);
    QCoro::Task<void> toggleWatchlist(QString uid, QString videoId, QString title,
                                      std::optional<QString> thumbnail);
    QCoro::Task<void> togglePhotoLike(QString uid, qint64 photoId);

    // A photo-like document id as a photo id: decimal, optional sign, within 64 bits.
    static std::optional<qint64> parsePhotoId(const QString &documentId);

public Q_SLOTS:
    // Replaces the three listens by listens on this member's documents.
    void startListening(const QString &uid);
    // Ends the listens; the sets and lists keep their contents.
    void stopListening();

Q_SIGNALS:
    void favoriteIdsChanged();  // favoriteIds and favorites, together
    void watchlistIdsChanged(); // watchlistIds and watchlist, together
    void likedPhotoIdsChanged();

private:
    // Favourites and watchlist work alike: an id set and the same ids as a list, newest first.
    struct SavedList
    {
        QString collection; // "favorites" or "watchlist"
        QSet<QString> ids{};
        QList<SavedVideo> items{};
        std::optional<ListenerRegistration> listener{};
    };

    using SnapshotHandler = void (FirestoreManager::*)(const QList<DocumentSnapshot> &);

    QCoro::Task<void> toggleSaved(SavedList FirestoreManager::*member, void (FirestoreManager::*changed)(),
                                  QString uid, QString videoId, QString title,
                                  std::optional<QString> thumbnail);
    QCoro::Task<void> write(QStringList path, std::optional<DocumentFields> fields);
    ListenerRegistration listenTo(DocumentQuery query, SnapshotHandler handler);
    static void applySnapshot(SavedList &list, const QList<DocumentSnapshot> &documents);
    // The snapshot handlers of the three listens.
    void favoritesChanged(const QList<DocumentSnapshot> &documents);
    void watchlistChanged(const QList<DocumentSnapshot> &documents);
    void photoLikesChanged(const QList<DocumentSnapshot> &documents);

    QStringList favoriteIdList() const { return m_favorites.ids.values(); }
    QStringList watchlistIdList() const { return m_watchlist.ids.values(); }
    QVariantList likedPhotoIdList() const;
    QVariantList favoriteList() const;
    QVariantList watchlistList() const;

    QPointer<DocumentDatabase> m_database;
    Clock *m_clock;
    SavedList m_favorites{QStringLiteral("favorites")};
    SavedList m_watchlist{QStringLiteral("watchlist")};
    QSet<qint64> m_likedPhotoIds;
    std::optional<ListenerRegistration> m_photoLikesListener;
};
