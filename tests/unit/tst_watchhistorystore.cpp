/*
 * Runs WatchHistoryStore through its public calls and checks both the lists it holds in memory and
 * the raw value it leaves in QSettings. The tests start from a removed key, build a store on that
 * key, record videos or plant bytes, then compare entries(), entriesById() and the stored JSON.
 * Saves run on another thread, so the setting is read only after waitForSaves() or once the store
 * has been destroyed. Tests that depend on time pass in a ManualClock and move it by hand.
 */
#include "Clock.h"
#include "WatchHistoryStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {
// The helpers, init() and the stores built here share this one key, so removing it is enough to
// reset the stored state between tests.
const QString kKey = QStringLiteral("vm_watch_history");

Video video(const QString &id, const QString &title, std::optional<QUrl> thumbnail = std::nullopt)
{
    Video v;
    v.id = id;
    v.title = title;
    v.thumbnailURL = thumbnail;
    return v;
}

// `extra` lands right before the closing brace, so it must bring its own leading comma, as in
// `,"thumbnailURL":null`. Both arguments go through a single arg() call, which keeps a percent
// sign in the id from being expanded again.
QByteArray entryJson(const QString &id, const QString &extra = QString())
{
    return QStringLiteral(R"({"videoId":"%1","title":"T %1","progress":0.25,"lastWatched":700000000.5%2})")
        .arg(id, extra)
        .toUtf8();
}

// Ids run from "0" to count - 1, so arrayOf(60) starts with "0" and ends with "59". The loading
// rows rely on that.
QByteArray arrayOf(int count)
{
    QByteArrayList items;
    for (int i = 0; i < count; ++i)
        items << entryJson(QString::number(i));
    return "[" + items.join(',') + "]";
}

// Returns the variant unconverted so that a test can tell stored bytes from stored text. QSettings
// objects on the same file share their data within a process, so a fresh one sees the latest
// value.
QVariant storedValue()
{
    return QSettings().value(kKey);
}

// A missing or unparsable value comes back as an empty array, so check the size before trusting an
// element.
QJsonArray storedArray()
{
    return QJsonDocument::fromJson(storedValue().toByteArray()).array();
}
} // namespace

// Qt Test finds the tests through these private slots: initTestCase() runs once at the start,
// init() before each test and each data row, and a slot ending in _data supplies the rows for the
// slot it is named after.
class TestWatchHistoryStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void recordPutsNewestFirstAndKeepsFifty();
    void recordingAgainMovesToFront_data();
    void recordingAgainMovesToFront();
    void storedFormatIsExact();
    void historySurvivesRestart();
    void loadReadsStoredValue_data();
    void loadReadsStoredValue();
    void unreadableBytesStayUntilNextSave();
    void clearStoresEmptyArray();
    void savesLandInOrder();
    void unencodableProgressIsNotStored();

private:
    // Holds the settings file and deletes the folder when destroyed, so it is a member that lives
    // as long as the whole run.
    QTemporaryDir m_config;
};

void TestWatchHistoryStore::initTestCase()
{
    // QSettings reads XDG_CONFIG_HOME once, at first use.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // A default-constructed QSettings builds its file location from these two names, so they must
    // be set before the first one is used.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
}

void TestWatchHistoryStore::init()
{
    // Also runs between data rows; otherwise the "nothing stored" row could find a value left by
    // another test.
    QSettings().remove(kKey);
}

void TestWatchHistoryStore::recordPutsNewestFirstAndKeepsFifty()
{
    ManualClock clock;
    WatchHistoryStore store(kKey, &clock);
    QSignalSpy changed(&store, &WatchHistoryStore::entriesChanged);
    // One more than the limit of 50: recording v51 pushes out v1, which leaves v51 at the front
    // and v2 at the back.
    for (int i = 1; i <= 51; ++i) {
        store.record(video(QStringLiteral("v%1").arg(i), QStringLiteral("Episode %1").arg(i)), 0);
        clock.advance(1000);
    }
    QCOMPARE(changed.count(), 51);
    QCOMPARE(store.entries().size(), 50);
    QCOMPARE(store.entries().first().videoId, QStringLiteral("v51"));
    QCOMPARE(store.entries().last().videoId, QStringLiteral("v2"));
    // The lookup by id must drop the evicted entry together with the list, or it would grow to 51.
    QVERIFY(!store.entriesById().contains(QStringLiteral("v1")));
    QCOMPARE(store.entriesById().size(), 50);
    QCOMPARE(store.entriesById().value(QStringLiteral("v30")).title, QStringLiteral("Episode 30"));
    QCOMPARE(store.entryFor(QStringLiteral("v30")).value<WatchHistoryEntry>().title,
             QStringLiteral("Episode 30"));
    QVERIFY(!store.entryFor(QStringLiteral("v1")).isValid());
}

void TestWatchHistoryStore::recordingAgainMovesToFront_data()
{
    // In these rows the expected value is the larger of the two: 0.5 then 0.0 stays 0.5, and 0.2
    // then 1.5 becomes 1.5, even though that is above 1.
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("expected");
    QTest::newRow("lower progress keeps the stored one") << 0.5 << 0.0 << 0.5;
    QTest::newRow("higher progress replaces it") << 0.2 << 0.7 << 0.7;
    QTest::newRow("no clamping") << 0.2 << 1.5 << 1.5;
}

void TestWatchHistoryStore::recordingAgainMovesToFront()
{
    QFETCH(double, stored);
    QFETCH(double, given);
    QFETCH(double, expected);
    ManualClock clock;
    WatchHistoryStore store(kKey, &clock);
    store.record(video(QStringLiteral("a"), QStringLiteral("Old title"),
                       QUrl(QStringLiteral("https://img.test/a.jpg"))),
                 stored);
    // Puts another entry in front of "a"; without it the move to the front could not be seen.
    store.record(video(QStringLiteral("b"), QStringLiteral("B")), 0);
    // Separates the two recordings of "a" by a minute, so the lastWatched check below proves that
    // the second time was taken.
    clock.advance(60'000);
    store.record(video(QStringLiteral("a"), QStringLiteral("New title"),
                       QUrl(QStringLiteral("https://img.test/new.jpg"))),
                 given);

    QCOMPARE(store.entries().size(), 2);
    const WatchHistoryEntry &front = store.entries().first();
    QCOMPARE(front.videoId, QStringLiteral("a"));
    // Title and thumbnail stay as first recorded, although the second call passed different ones;
    // only progress and time may change.
    QCOMPARE(front.title, QStringLiteral("Old title"));
    QCOMPARE(front.thumbnailURL, std::optional<QString>(QStringLiteral("https://img.test/a.jpg")));
    QCOMPARE(front.progress, expected);
    QCOMPARE(front.lastWatched, clock.now());
    QCOMPARE(store.entriesById().value(QStringLiteral("a")), front);
}

void TestWatchHistoryStore::storedFormatIsExact()
{
    // Starts 10.25 seconds after the beginning of 2001 in UTC, so the two entries must be stored
    // as 10.25 and, one second later, 11.25. Both fractions are exact in binary, which makes a
    // plain double comparison sound.
    ManualClock clock(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10, 250), Qt::UTC));
    {
        // The inner scope ends before the setting is read, so this test counts on the destructor
        // to finish pending saves.
        WatchHistoryStore store(kKey, &clock);
        store.record(video(QStringLiteral("bare"), QStringLiteral("No picture")), 0);
        clock.advance(1000);
        store.record(video(QStringLiteral("pic"), QStringLiteral("Ünïcode"),
                           QUrl(QStringLiteral("https://img.test/p q.jpg"))),
                     0.5);
    }
    const QVariant value = storedValue();
    // The type matters as much as the content, because text holding the same JSON is refused on
    // load.
    QCOMPARE(value.typeId(), int(QMetaType::QByteArray));
    const QJsonArray array = storedArray();
    QCOMPARE(array.size(), 2);
    const QJsonObject first = array.at(0).toObject();
    // QJsonObject returns its keys sorted, so this checks which keys exist, not the order they
    // were written in.
    QCOMPARE(first.keys(), QStringList({"lastWatched", "progress", "thumbnailURL", "title", "videoId"}));
    QCOMPARE(first.value("videoId").toString(), QStringLiteral("pic"));
    QCOMPARE(first.value("title").toString(), QStringLiteral("Ünïcode"));
    // The address is stored in its encoded form, with the space as %20.
    QCOMPARE(first.value("thumbnailURL").toString(), QStringLiteral("https://img.test/p%20q.jpg"));
    QCOMPARE(first.value("progress").toDouble(), 0.5);
    QCOMPARE(first.value("lastWatched").toDouble(), 11.25); // seconds since 2001, not 1970
    const QJsonObject second = array.at(1).toObject();
    // An entry without a thumbnail leaves the key out instead of writing null.
    QCOMPARE(second.keys(), QStringList({"lastWatched", "progress", "title", "videoId"}));
    QCOMPARE(second.value("lastWatched").toDouble(), 10.25);
}

void TestWatchHistoryStore::historySurvivesRestart()
{
    // 7.891 seconds has no exact binary form, so this time shows whether a date stored as a double
    // of seconds returns to the same millisecond.
    ManualClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 891), Qt::UTC));
    QList<WatchHistoryEntry> before;
    {
        WatchHistoryStore store(kKey, &clock);
        store.record(
            video(QStringLiteral("x"), QStringLiteral("X"), QUrl(QStringLiteral("https://img.test/x.jpg"))),
            0.125);
        // A single millisecond apart, so rounding to anything coarser would make the comparison
        // fail.
        clock.advance(1);
        store.record(video(QStringLiteral("y"), QStringLiteral("Y")), 0);
        before = store.entries();
    }
    WatchHistoryStore reopened(kKey, &clock);
    QCOMPARE(reopened.entries(), before);
    QCOMPARE(reopened.entriesById().size(), 2);
}

void TestWatchHistoryStore::loadReadsStoredValue_data()
{
    // A QVariant column lets rows plant values of the wrong type, such as text or a number, as
    // well as bad bytes.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("ids");

    const QStringList none;
    QTest::newRow("nothing stored") << QVariant() << none;
    QTest::newRow("empty array") << QVariant(QByteArray("[]")) << none;
    // Loading does not trim to 50; the limit is applied when something is recorded.
    QTest::newRow("more than fifty load whole") << QVariant(arrayOf(60)) << QStringList({"0", "59"});
    // The last id tells the outcome apart: dropping the repeated "b" would leave "a" at the end.
    QTest::newRow("order and repeats kept as stored")
        << QVariant("[" + entryJson("b") + "," + entryJson("a") + "," + entryJson("b") + "]")
        << QStringList({"b", "b"});
    QTest::newRow("unknown keys ignored, keys in any order")
        << QVariant(QByteArray(R"([{"extra":[1],"lastWatched":1,"progress":1,"title":"t","videoId":"k"}])"))
        << QStringList({"k", "k"});
    QTest::newRow("null thumbnail reads as none")
        << QVariant("[" + entryJson("n", R"(,"thumbnailURL":null)") + "]") << QStringList({"n", "n"});
    // One bad element empties the whole result, including the valid "a" before it.
    QTest::newRow("text date spoils the list") << QVariant("[" + entryJson("a") +
                                                           R"(,{"videoId":"b","title":"B","progress":0,)"
                                                           R"("lastWatched":"2024-01-01T00:00:00Z"}])")
                                               << none;
    QTest::newRow("missing title") << QVariant(
                                          QByteArray(R"([{"videoId":"a","progress":0,"lastWatched":0}])"))
                                   << none;
    QTest::newRow("progress as text")
        << QVariant(QByteArray(R"([{"videoId":"a","title":"A","progress":"0.5","lastWatched":0}])")) << none;
    QTest::newRow("thumbnail of another kind")
        << QVariant("[" + entryJson("a", R"(,"thumbnailURL":5)") + "]") << none;
    // 1e300 is a valid JSON number, so parsing succeeds and the range of dates has to be checked
    // separately.
    QTest::newRow("date beyond any calendar")
        << QVariant(QByteArray(R"([{"videoId":"a","title":"A","progress":0,"lastWatched":1e300}])")) << none;
    QTest::newRow("null element") << QVariant("[" + entryJson("a") + ",null]") << none;
    QTest::newRow("object, not array") << QVariant(QByteArray("{}")) << none;
    QTest::newRow("not JSON") << QVariant(QByteArray("\xff\xfe garbage")) << none;
    // The same JSON would load if stored as bytes; only the variant type differs.
    QTest::newRow("text value, not bytes") << QVariant(QString::fromUtf8("[" + entryJson("a") + "]")) << none;
    QTest::newRow("number value") << QVariant(42) << none;
}

// `ids` holds the first and last id of the loaded list (empty for an empty history).
void TestWatchHistoryStore::loadReadsStoredValue()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, ids);
    if (stored.isValid())
        QSettings().setValue(kKey, stored);
    // entries() is read right after construction without waiting, so loading must be complete by
    // then.
    WatchHistoryStore store(kKey);
    if (ids.isEmpty()) {
        QVERIFY(store.entries().isEmpty());
        QVERIFY(store.entriesById().isEmpty());
        return;
    }
    QCOMPARE(store.entries().first().videoId, ids.first());
    QCOMPARE(store.entries().last().videoId, ids.last());
    // Repeated ids share one slot in the lookup, so its size may be smaller than the list's and
    // only the ids are compared.
    for (const WatchHistoryEntry &e : store.entries())
        QCOMPARE(store.entriesById().value(e.videoId).videoId, e.videoId);
}

void TestWatchHistoryStore::unreadableBytesStayUntilNextSave()
{
    // A numeric videoId makes the list unreadable. Opening a store on it must not write anything
    // back, or the old bytes would be lost.
    const QByteArray bad = "[{\"videoId\":1}]";
    QSettings().setValue(kKey, bad);
    {
        WatchHistoryStore store(kKey);
        // Gives a stray save time to land, so the comparison below cannot pass merely by being
        // early.
        store.waitForSaves();
        QCOMPARE(storedValue().toByteArray(), bad);
    }
    QSettings().setValue(kKey, arrayOf(60));
    WatchHistoryStore store(kKey);
    QCOMPARE(store.entries().size(), 60);
    // The first record after a long load does the trimming: 60 entries plus one are cut to 50.
    store.record(video(QStringLiteral("new"), QStringLiteral("New")), 0);
    QCOMPARE(store.entries().size(), 50);
    store.waitForSaves();
    QCOMPARE(storedArray().size(), 50);
    QCOMPARE(storedArray().at(0).toObject().value("videoId").toString(), QStringLiteral("new"));
}

void TestWatchHistoryStore::clearStoresEmptyArray()
{
    {
        WatchHistoryStore store(kKey);
        store.record(video(QStringLiteral("a"), QStringLiteral("A")), 0);
        // Created after record(), so the count covers clear() alone.
        QSignalSpy changed(&store, &WatchHistoryStore::entriesChanged);
        store.clear();
        QCOMPARE(changed.count(), 1);
        QVERIFY(store.entries().isEmpty());
        QVERIFY(store.entriesById().isEmpty());
    }
    // Clearing writes an empty array and does not remove the key.
    QCOMPARE(storedValue().toByteArray(), QByteArray("[]"));
    WatchHistoryStore reopened(kKey);
    QVERIFY(reopened.entries().isEmpty());
}

// Saves run off the main thread; the last list taken must be the one that stays stored.
void TestWatchHistoryStore::savesLandInOrder()
{
    WatchHistoryStore store(kKey);
    // Ids repeat after 70 rounds, longer than the 50 entries kept, so v0 has already dropped out
    // when it returns in round 70. The aim is a long run of quick saves that could overtake one
    // another.
    for (int round = 0; round < 120; ++round)
        store.record(video(QStringLiteral("v%1").arg(round % 70), QStringLiteral("T")), round / 120.0);
    store.clear();
    // The final list holds just this entry, so any earlier save landing late would show up as a
    // different list.
    store.record(video(QStringLiteral("last"), QStringLiteral("Last")), 0);
    store.waitForSaves();
    QCOMPARE(WatchHistoryStore::decode(storedValue().toByteArray()), store.entries());
}

void TestWatchHistoryStore::unencodableProgressIsNotStored()
{
    WatchHistoryStore store(kKey);
    store.record(video(QStringLiteral("a"), QStringLiteral("A")), 0.5);
    // Makes sure the list with "a" is stored before its bytes are taken as the reference.
    store.waitForSaves();
    const QByteArray before = storedValue().toByteArray();
    // JSON has no form for NaN, so this save must be dropped as a whole and the bytes from the
    // previous one left in place.
    store.record(video(QStringLiteral("b"), QStringLiteral("B")), std::nan(""));
    store.waitForSaves();
    QCOMPARE(store.entries().size(), 2); // kept in memory
    QCOMPARE(storedValue().toByteArray(), before);
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestWatchHistoryStore)
#include "tst_watchhistorystore.moc"
