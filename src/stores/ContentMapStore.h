#pragma once

#include "BandRef.h"
#include "CancelToken.h"
#include "Guest.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcorotask.h>

class APIClient;
class Clock;

// Which band and guests each episode features, from the site's two maps, loaded when the
// window opens and again 300 s after each load has finished, for the whole run.
class ContentMapStore : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRefreshInterval{300};

    explicit ContentMapStore(Clock *clock = nullptr, QObject *parent = nullptr);
    ~ContentMapStore() override;

    // Cancels the running loop (its wait ends at once) and starts a new one with `client`,
    // which refreshes at once.
    void start(APIClient *client);

    std::optional<BandMapEntry> band(const QString &videoId) const;
    QList<GuestMapEntry> guests(const QString &videoId) const; // empty when the map has none
    const BandMap &bandsByVideoId() const { return m_bandsByVideoId; }
    const GuestMap &guestsByVideoId() const { return m_guestsByVideoId; }

    // The same for QML: {"name", "slug"} maps; null or an empty list when there is none.
    Q_INVOKABLE QVariant bandFor(const QString &videoId) const;
    Q_INVOKABLE QVariantList guestsFor(const QString &videoId) const;

Q_SIGNALS:
    void bandsByVideoIdChanged();
    void guestsByVideoIdChanged();

private:
    QCoro::Task<void> refreshLoop(CancelToken token);
    // Loads both maps in parallel; each failure keeps its old map.
    QCoro::Task<void> refresh(CancelToken token);
    QCoro::Task<void> loadBands(QPointer<APIClient> client, CancelToken token);
    QCoro::Task<void> loadGuests(QPointer<APIClient> client, CancelToken token);
    template <typename Map>
    QCoro::Task<void> loadMap(QPointer<APIClient> client, CancelToken token, QString path,
                              Map ContentMapStore::*field, void (ContentMapStore::*changed)());

    Clock *m_clock;
    QPointer<APIClient> m_client;
    CancelToken m_refreshToken; // of the running loop
    BandMap m_bandsByVideoId;
    GuestMap m_guestsByVideoId;
};
