/*
 * Keeps two maps from video ID to band and to guests, and refreshes them in an endless loop.
 * start() launches refreshLoop with a fresh cancel token; each round runs both loads through
 * loadMap, then sleeps on the clock. The token and a QPointer decide after each wait whether a
 * loop may still touch the store. Lookups read whatever the last successful load left.
 */
#include "ContentMapStore.h"

#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "StoresLogging.h"

namespace {

template <typename Entry> QVariantMap entryMap(const Entry &entry)
{
    return {{QStringLiteral("name"), entry.name}, {QStringLiteral("slug"), entry.slug}};
}

} // namespace

ContentMapStore::ContentMapStore(Clock *clock, QObject *parent)
    : QObject(parent), m_clock(clock ? clock : SystemClock::instance())
{}

ContentMapStore::~ContentMapStore()
{
    // Ends the sleeping loop, which would otherwise wait on for a store that is gone.
    m_refreshToken.cancel();
}

void ContentMapStore::start(APIClient *client)
{
    m_client = client;
    // The old loop holds a copy of the old token, so it must be cancelled before the member is
    // replaced; afterwards two loops would run side by side.
    m_refreshToken.cancel();
    m_refreshToken = CancelToken::create();
    refreshLoop(m_refreshToken);
}

QCoro::Task<void> ContentMapStore::refreshLoop(CancelToken token)
{
    const QPointer<ContentMapStore> self(this);
    // Copied so that the loop need not read the member after a wait.
    Clock *clock = m_clock;
    while (self) {
        co_await self->refresh(token);
        if (token.isCancelled())
            co_return;
        try {
            // The pause counts from the end of a load: one that runs from 0 s to 4 s is followed
            // by the next at 304 s.
            co_await clock->sleep(kRefreshInterval, token);
        } catch (const CancelledError &) {
            co_return;
        }
    }
}

QCoro::Task<void> ContentMapStore::refresh(CancelToken token)
{
    // Without a client the round is skipped, but the loop keeps going.
    if (!m_client)
        co_return;
    // Both start before either is awaited, so they run side by side.
    QCoro::Task<void> bands = loadBands(m_client, token);
    QCoro::Task<void> guests = loadGuests(m_client, token);
    // loadMap catches its own failures, so a failed band load does not stop the wait for the
    // guests.
    co_await bands;
    co_await guests;
}

QCoro::Task<void> ContentMapStore::loadBands(QPointer<APIClient> client, CancelToken token)
{
    return loadMap(std::move(client), std::move(token), QStringLiteral("bands-map.php"),
                   &ContentMapStore::m_bandsByVideoId, &ContentMapStore::bandsByVideoIdChanged);
}

QCoro::Task<void> ContentMapStore::loadGuests(QPointer<APIClient> client, CancelToken token)
{
    return loadMap(std::move(client), std::move(token), QStringLiteral("guests-map.php"),
                   &ContentMapStore::m_guestsByVideoId, &ContentMapStore::guestsByVideoIdChanged);
}

// One loader for both maps: the member pointers say which map to replace and which signal to emit.
// Path, client and token are taken by value, so they live in the coroutine's frame across the
// wait.
template <typename Map>
QCoro::Task<void> ContentMapStore::loadMap(QPointer<APIClient> client, CancelToken token, QString path,
                                           Map ContentMapStore::*field, void (ContentMapStore::*changed)())
{
    const QPointer<ContentMapStore> self(this);
    if (!client)
        co_return;
    try {
        Map map = co_await client->get<Map>(path, {}, false);
        // A superseded loop's reply may be older than the new loop's: it is dropped.
        if (!self || token.isCancelled())
            co_return;
        // The map is replaced whole before the signal, which is sent after each successful load,
        // even if nothing changed.
        self->*field = map;
        Q_EMIT(self->*changed)();
    } catch (...) {
        // Every failure keeps the old map until the next cycle.
        qCDebug(lcStores, "%s not refreshed: %s", qPrintable(path),
                qPrintable(errorDescription(std::current_exception())));
    }
}

std::optional<BandMapEntry> ContentMapStore::band(const QString &videoId) const
{
    const auto it = m_bandsByVideoId.constFind(videoId);
    return it == m_bandsByVideoId.constEnd() ? std::nullopt : std::optional<BandMapEntry>(*it);
}

QList<GuestMapEntry> ContentMapStore::guests(const QString &videoId) const
{
    return m_guestsByVideoId.value(videoId);
}

QVariant ContentMapStore::bandFor(const QString &videoId) const
{
    const auto entry = band(videoId);
    return entry ? QVariant(entryMap(*entry)) : QVariant();
}

QVariantList ContentMapStore::guestsFor(const QString &videoId) const
{
    QVariantList out;
    for (const GuestMapEntry &guest : guests(videoId))
        out.append(entryMap(guest));
    return out;
}
