#pragma once

#include "Video.h"
#include "WatchHistoryEntry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

class Clock;

// The member's recently watched episodes on this machine, newest first, kept in the app's
// settings (QSettings) under one key as UTF-8 JSON bytes.
class WatchHistoryStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList entries READ entryList NOTIFY entriesChanged)
    Q_PROPERTY(QVariantMap entriesById READ entryMap NOTIFY entriesChanged)
public:
    using Entry = WatchHistoryEntry;
    static constexpr int kMaxEntries = 50;
    static constexpr auto kDefaultKey = "vm_watch_history";

    // Loads the stored list at once. `clock` gives the time of each record (default: the system's).
    explicit WatchHistoryStore(QString key, Clock *clock = nullptr, QObject *parent = nullptr);
    ~WatchHistoryStore() override;

    QString key() const { return m_key; }
    const QList<Entry> &entries() const { return m_entries; }
    const QHash<QString, Entry> &entriesById() const { return m_entriesById; }

    // Puts the episode first; an episode already listed keeps its title, thumbnail and the
    // higher progress. Keeps at most 50 entries.
    void record(const Video &video, double progress);
    Q_INVOKABLE void clear();
    Q_INVOKABLE QVariant entryFor(const QString &videoId) const;

    // Blocks until every save started so far has reached the settings.
    void waitForSaves();

    // The stored form of a list; no bytes when an entry cannot be written.
    static std::optional<QByteArray> encode(const QList<Entry> &entries);
    // Throws DecodingError when the bytes are not a JSON array of valid entries.
    static QList<Entry> decode(const QByteArray &bytes);

Q_SIGNALS:
    void entriesChanged();

private:
    void load();
    void rebuildIndex();
    void save();
    QVariantList entryList() const;
    QVariantMap entryMap() const;

    QString m_key;
    Clock *m_clock;
    QList<Entry> m_entries;
    QHash<QString, Entry> m_entriesById;
    // One worker thread: snapshots reach the settings in the order they were taken,
    // so an older list never overwrites a newer one.
    QThreadPool m_saver;
};
