/*
 * Keeps a capped list of watched episodes, with the latest first, and an index of the same entries
 * by id. A change updates the list, then the index, then raises the signal, so a listener sees
 * both in step, and last queues a save. Saves run on one worker thread from a copy of the list and
 * touch no member, while loading happens once, in the constructor.
 */
#include "WatchHistoryStore.h"

#include "Clock.h"
#include "VariantList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

WatchHistoryStore::WatchHistoryStore(QString key, Clock *clock, QObject *parent)
    : QObject(parent), m_key(std::move(key)), m_clock(clock ? clock : SystemClock::instance())
{
    m_saver.setMaxThreadCount(1);
    m_saver.setThreadPriority(QThread::LowPriority);
    load();
}

WatchHistoryStore::~WatchHistoryStore()
{
    waitForSaves();
}

void WatchHistoryStore::record(const Video &video, double progress)
{
    QList<Entry> copy = m_entries;
    const auto found =
        std::find_if(copy.begin(), copy.end(), [&](const Entry &e) { return e.videoId == video.id; });
    Entry entry;
    if (found != copy.end()) {
        entry = *found;
        copy.erase(found);
        // Progress only rises: with 0.8 stored, a record of 0.3 moves the episode to the front but
        // leaves 0.8.
        if (progress > entry.progress)
            entry.progress = progress;
    } else {
        entry.videoId = video.id;
        entry.title = video.title;
        if (video.thumbnailURL)
            entry.thumbnailURL = video.thumbnailURL->toString(QUrl::FullyEncoded);
        entry.progress = progress;
    }
    entry.lastWatched = m_clock->now();
    copy.prepend(entry);
    // With 50 entries and a new episode the list is 51 long, and the resize drops the last one.
    if (copy.size() > kMaxEntries)
        copy.resize(kMaxEntries);
    m_entries = copy;
    rebuildIndex();
    Q_EMIT entriesChanged();
    save();
}

void WatchHistoryStore::clear()
{
    m_entries.clear();
    m_entriesById.clear();
    Q_EMIT entriesChanged();
    save();
}

QVariant WatchHistoryStore::entryFor(const QString &videoId) const
{
    const auto it = m_entriesById.constFind(videoId);
    return it == m_entriesById.constEnd() ? QVariant() : QVariant::fromValue(*it);
}

void WatchHistoryStore::waitForSaves()
{
    m_saver.waitForDone();
}

std::optional<QByteArray> WatchHistoryStore::encode(const QList<Entry> &entries)
{
    QJsonArray array;
    for (const Entry &e : entries) {
        const auto object = e.toJson();
        // One entry that cannot be written gives up the whole list, and save() then leaves the
        // bytes already stored.
        if (!object)
            return std::nullopt;
        array.append(*object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<WatchHistoryStore::Entry> WatchHistoryStore::decode(const QByteArray &bytes)
{
    return decodeJson<QList<Entry>>(bytes);
}

void WatchHistoryStore::load()
{
    const QVariant stored = QSettings().value(m_key);
    if (stored.typeId() != QMetaType::QByteArray)
        return;
    try {
        m_entries = decode(stored.toByteArray());
    } catch (const DecodingError &) {
        // Unreadable history starts empty; the bytes stay until the next save replaces them.
        m_entries.clear();
    }
    rebuildIndex();
    Q_EMIT entriesChanged();
}

void WatchHistoryStore::rebuildIndex()
{
    // A list edited by hand may repeat an id: the index keeps the first, the one record() updates.
    QHash<QString, Entry> index;
    index.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        if (!index.contains(e.videoId))
            index.insert(e.videoId, e);
    m_entriesById = index;
}

void WatchHistoryStore::save()
{
    // The job captures copies and makes its own QSettings, so it needs nothing from the store.
    // sync() writes the value out before the job ends, which is what lets waitForSaves() promise
    // that it has arrived.
    m_saver.start([snapshot = m_entries, key = m_key] {
        const auto bytes = encode(snapshot);
        if (!bytes)
            return;
        QSettings settings;
        settings.setValue(key, *bytes);
        settings.sync();
    });
}

QVariantList WatchHistoryStore::entryList() const
{
    return toVariantList(m_entries);
}

QVariantMap WatchHistoryStore::entryMap() const
{
    QVariantMap out;
    for (auto it = m_entriesById.cbegin(); it != m_entriesById.cend(); ++it)
        out.insert(it.key(), QVariant::fromValue(it.value()));
    return out;
}
