/*
 * Tests ContentMapStore, which loads a band map and a guest map keyed by video id and loads both
 * again after a wait. FakeSite answers the requests and ManualClock supplies the time, so the wait
 * passes when a test calls advance. Replies still arrive through the event loop. A test therefore
 * first waits until the clock shows one pending wait, the sign that both loads have finished, and
 * then moves the time. init builds a new site, clock and client before each test.
 */
#include "APIClient.h"
#include "Clock.h"
#include "ContentMapStore.h"
#include "FakeSite.h"
#include "Quiet.h"
#include "SampleSite.h"

#include <QNetworkAccessManager>
#include <QtTest>

namespace {

const QString kBands = QStringLiteral("/api/bands-map.php");
const QString kGuests = QStringLiteral("/api/guests-map.php");
// The store's wait between two cycles in milliseconds, 300 s. It has to equal the store's own
// value, since nextDueIn is compared with it.
constexpr qint64 kInterval = 300'000;

// The name is made from the slug as well, so the slug alone tells a test which reply the store
// holds.
FakeReply bandsReply(const QString &videoId, const QString &slug)
{
    return FakeReply::json(
        QStringLiteral(R"({"%1":{"name":"Band %2","slug":"%2"}})").arg(videoId, slug).toUtf8());
}

// The first guest carries the given slug and the second is fixed: a size of 2 shows that the entry
// is loaded, and first() shows which reply it came from.
FakeReply guestsReply(const QString &videoId, const QString &slug)
{
    return FakeReply::json(
        QStringLiteral(R"({"%1":[{"name":"Guest %2","slug":"%2"},{"name":"Other","slug":"other"}]})")
            .arg(videoId, slug)
            .toUtf8());
}

} // namespace

class TestContentMapStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void refreshesAtOnceThenEvery300sAfterFinishing();
    void lookupsOfUnknownEpisodes();
    void failedLoadKeepsItsMap_data();
    void failedLoadKeepsItsMap();
    void startingAgainCancelsTheWait();
    void supersededRepliesAreDropped();
    void sampleSiteServesBothMaps();

private:
    // A second site that answers both maps with `slug`, and a client of it.
    std::unique_ptr<APIClient> startOtherSite(const QString &slug);

    // Members are destroyed in reverse order, so the client goes before the clock, the network
    // manager and the sites that it works with.
    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<FakeSite> m_other;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<APIClient> m_client;
};

void TestContentMapStore::init()
{
    m_clock = std::make_unique<ManualClock>();
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_site = std::make_unique<FakeSite>();
    QVERIFY(m_site->start());
    m_client =
        std::make_unique<APIClient>(m_site->apiBaseUrl(), "key", m_nam.get(), TokenProvider(), m_clock.get());
}

// Returns null if the site cannot start, which callers check. The site is kept in m_other so that
// it outlives the returned client, and both clients share one clock and one network manager.
std::unique_ptr<APIClient> TestContentMapStore::startOtherSite(const QString &slug)
{
    m_other = std::make_unique<FakeSite>();
    if (!m_other->start())
        return nullptr;
    m_other->setReply("GET", kBands, bandsReply("v1", slug));
    m_other->setReply("GET", kGuests, guestsReply("v1", slug));
    return std::make_unique<APIClient>(m_other->apiBaseUrl(), "key", m_nam.get(), TokenProvider(),
                                       m_clock.get());
}

void TestContentMapStore::refreshesAtOnceThenEvery300sAfterFinishing()
{
    m_site->setReply("GET", kBands, bandsReply("v1", "first"));
    // The queued reply serves the first guests request and is held until releaseHeld; the reply
    // set below serves the later ones. So g1 marks the first cycle and g2 the second.
    m_site->queueReply("GET", kGuests, guestsReply("v1", "g1").held());
    m_site->setReply("GET", kGuests, guestsReply("v1", "g2"));
    ContentMapStore store(m_clock.get());
    QSignalSpy bandsChanged(&store, &ContentMapStore::bandsByVideoIdChanged);
    store.start(m_client.get());

    // The band map is usable while the guests reply is still held back: neither load waits for the
    // other to publish.
    QTRY_COMPARE(store.band("v1").value_or(BandMapEntry()).slug, QStringLiteral("first"));
    QCOMPARE(bandsChanged.count(), 1);
    QTRY_COMPARE(m_site->heldCount(), 1);
    // The wait starts only when both loads have finished.
    QCOMPARE(m_clock->pendingCount(), 0);
    // A whole interval passes with one load still open. No wait was running, so no second request
    // goes out.
    m_clock->advance(kInterval);
    QCOMPARE(m_site->requestCount("GET", kBands), 1);
    m_site->releaseHeld();
    QTRY_COMPARE(store.guests("v1").size(), 2);
    QCOMPARE(store.guests("v1").first().slug, QStringLiteral("g1"));
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    QCOMPARE(m_clock->nextDueIn(), kInterval);

    const RecordedRequest request = m_site->requests("GET", kBands).first();
    QVERIFY(request.rawQuery.isEmpty());
    QVERIFY(!request.hasHeader("Authorization"));

    m_site->setReply("GET", kBands, bandsReply("v1", "second"));
    // At 299,999 ms nothing may be sent; the one millisecond added below starts the second cycle.
    m_clock->advance(kInterval - 1);
    Quiet::watch();
    QCOMPARE(m_site->requestCount("GET", kBands), 1);
    m_clock->advance(1);
    QTRY_COMPARE(store.band("v1").value_or(BandMapEntry()).slug, QStringLiteral("second"));
    QTRY_COMPARE(store.guests("v1").first().slug, QStringLiteral("g2"));
    QCOMPARE(m_site->requestCount("GET", kGuests), 2);
}

void TestContentMapStore::lookupsOfUnknownEpisodes()
{
    m_site->setReply("GET", kBands, bandsReply("v1", "b"));
    m_site->setReply("GET", kGuests, guestsReply("v1", "g"));
    ContentMapStore store(m_clock.get());
    QVERIFY(!store.band("v1").has_value()); // nothing before the first load
    store.start(m_client.get());
    QTRY_COMPARE(store.guests("v1").size(), 2);
    QTRY_VERIFY(store.band("v1").has_value());
    QVERIFY(!store.band("v2").has_value());
    QVERIFY(store.guests("v2").isEmpty());
    QVERIFY(store.guests("V1").isEmpty()); // exact match only
    // bandFor gives the entry as a QVariant holding a map with its field names as keys, and a null
    // variant for an unknown id.
    QCOMPARE(store.bandFor("v1").toMap().value("name").toString(), QStringLiteral("Band b"));
    QVERIFY(store.bandFor("v2").isNull());
    QCOMPARE(store.guestsFor("v1").size(), 2);
    QVERIFY(store.guestsFor("v2").isEmpty());
}

// failing names the map that gets the bad reply. The rows cover error statuses as well as bodies
// sent with status 200 that cannot be used.
void TestContentMapStore::failedLoadKeepsItsMap_data()
{
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("guests: server error") << QByteArray("guests") << QByteArray(R"({"error":"x"})") << 500;
    // The first guest is complete. A decoder that skipped just the second one would put slug "a"
    // in place of "old", which the test would notice.
    QTest::newRow("guests: entry without slug")
        << QByteArray("guests") << QByteArray(R"({"v1":[{"name":"A","slug":"a"},{"name":"B"}]})") << 200;
    QTest::newRow("guests: not a list")
        << QByteArray("guests") << QByteArray(R"({"v1":{"name":"A","slug":"a"}})") << 200;
    // v2 is well formed. Taking it over and skipping v1 would lose the old v1 that the test looks
    // up.
    QTest::newRow("bands: slug of another kind")
        << QByteArray("bands") << QByteArray(R"({"v1":{"name":"A","slug":7},"v2":{"name":"B","slug":"b"}})")
        << 200;
    QTest::newRow("bands: not JSON") << QByteArray("bands") << QByteArray("<html>") << 200;
    QTest::newRow("bands: forbidden") << QByteArray("bands") << QByteArray("{}") << 403;
}

// One map fails in the second cycle; the other is replaced in the same cycle.
void TestContentMapStore::failedLoadKeepsItsMap()
{
    QFETCH(QByteArray, failing);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    const FakeReply reply = FakeReply::json(body, status);
    m_site->setReply("GET", kBands, bandsReply("v1", "old"));
    m_site->setReply("GET", kGuests, guestsReply("v1", "old"));
    ContentMapStore store(m_clock.get());
    store.start(m_client.get());
    // One pending wait means that the first cycle is over, so the replies set below can reach the
    // second cycle only.
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    QCOMPARE(store.band("v1")->slug, QStringLiteral("old"));

    m_site->setReply("GET", kBands, failing == "bands" ? reply : bandsReply("v1", "new"));
    m_site->setReply("GET", kGuests, failing == "guests" ? reply : guestsReply("v1", "new"));
    m_clock->advance(kInterval);
    // The advance uses up the wait, and the count returns to 1 when the second cycle has finished.
    // A failed load must therefore not end the loop.
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    QCOMPARE(m_site->requestCount("GET", kBands), 2);
    QCOMPARE(store.band("v1")->slug, failing == "bands" ? QStringLiteral("old") : QStringLiteral("new"));
    QCOMPARE(store.guests("v1").first().slug,
             failing == "guests" ? QStringLiteral("old") : QStringLiteral("new"));
}

void TestContentMapStore::startingAgainCancelsTheWait()
{
    m_site->setReply("GET", kBands, bandsReply("v1", "a"));
    m_site->setReply("GET", kGuests, guestsReply("v1", "a"));
    const auto otherClient = startOtherSite("b");
    QVERIFY(otherClient);

    ContentMapStore store(m_clock.get());
    store.start(m_client.get());
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    // 150 s of the first wait are gone. The full 300 s found further down show that the restart
    // does not inherit the remainder.
    m_clock->advance(kInterval / 2);
    store.start(otherClient.get());
    QCOMPARE(m_clock->pendingCount(), 0); // the old wait ended at once
    QTRY_COMPARE(store.band("v1")->slug, QStringLiteral("b"));
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    QCOMPARE(m_clock->nextDueIn(), kInterval);

    // One loop only: the next cycle asks the new site once per map, the old one not at all.
    m_clock->advance(kInterval);
    // Two requests are the load at the second start plus one cycle.
    QTRY_COMPARE(m_other->requestCount("GET", kGuests), 2);
    QTRY_COMPARE(m_clock->pendingCount(), 1);
    QCOMPARE(m_other->requestCount("GET", kBands), 2);
    QCOMPARE(m_site->requestCount("GET", kBands), 1);
}

void TestContentMapStore::supersededRepliesAreDropped()
{
    // Both replies of the first start are held, so they are still open when the store moves to the
    // other site, and they are released after the fresh maps are in.
    m_site->setReply("GET", kBands, bandsReply("v1", "stale").held());
    m_site->setReply("GET", kGuests, guestsReply("v1", "stale").held());
    const auto otherClient = startOtherSite("fresh");
    QVERIFY(otherClient);

    ContentMapStore store(m_clock.get());
    store.start(m_client.get());
    QTRY_COMPARE(m_site->heldCount(), 2);
    store.start(otherClient.get());
    QTRY_COMPARE(store.band("v1").value_or(BandMapEntry()).slug, QStringLiteral("fresh"));
    QTRY_COMPARE(store.guests("v1").size(), 2);
    // Created after the fresh map has arrived, so a count of 0 speaks of the stale replies alone.
    QSignalSpy bandsChanged(&store, &ContentMapStore::bandsByVideoIdChanged);
    m_site->releaseHeld();
    Quiet::watch();
    QCOMPARE(bandsChanged.count(), 0);
    QCOMPARE(store.band("v1")->slug, QStringLiteral("fresh"));
    QCOMPARE(store.guests("v1").first().slug, QStringLiteral("fresh"));
}

void TestContentMapStore::sampleSiteServesBothMaps()
{
    // VELMORA_SAMPLE_DIR must be defined by the build as a string literal. Just the presence of
    // entries is checked, so the sample contents may change.
    SampleSite::install(*m_site, QStringLiteral(VELMORA_SAMPLE_DIR));
    ContentMapStore store(m_clock.get());
    store.start(m_client.get());
    QTRY_VERIFY(!store.bandsByVideoId().isEmpty());
    QTRY_VERIFY(!store.guestsByVideoId().isEmpty());
}

QTEST_GUILESS_MAIN(TestContentMapStore)
#include "tst_contentmapstore.moc"
