/*
 * Tests a store that keeps a member's favourites, watchlist and liked photos in memory and mirrors
 * them to a document database. A toggle changes memory first and then sends a write, while a
 * snapshot from a listen replaces what memory holds. Most tests run against a fake database that
 * logs the writes it receives and delivers snapshots through the event loop, so a test has to
 * process events before it can see them. Two tests use a real SQLite file to cover a restart and a
 * damaged database.
 */
#include "Clock.h"
#include "DamagedDatabase.h"
#include "FakeDocumentDatabase.h"
#include "FirestoreManager.h"
#include "SqliteDocumentDatabase.h"
#include "TaskRunner.h"

#include <QTemporaryDir>
#include <QtTest>
#include <limits>

namespace {

// Paths are lists of segments, so an id containing a slash would not be split here. The operation
// log shows the same path joined, such as users/u1/favorites/v1.
QStringList collection(const QString &uid, const QString &name)
{
    return {"users", uid, name};
}

QStringList document(const QString &uid, const QString &name, const QString &id)
{
    return {"users", uid, name, id};
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
QStringList idsOf(const QList<SavedVideo> &items)
{
    QStringList ids;
    for (const SavedVideo &v : items)
        ids << v.id;
    return ids;
}

// Looks at the type alone: a write must carry the marker that the database replaces with its own
// time, and a QDateTime from the local clock would not pass.
bool isPlaceholder(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<ServerTimestamp>();
}

// Processes events until every queued delivery has run.
void settle()
{
    // Handlers run in one round may queue further deliveries, hence several rounds. processEvents
    // does not wait for events still to come, so tests that need a certain state use QTRY_COMPARE
    // instead.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The slots share no members. Each test that needs a database or a store builds its own, with the
// database declared first so that it outlives the store pointing to it.
class TestFirestoreManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshStoreIsIdle();
    void startingAgainReplacesTheListens();
    void snapshotsReplaceSetsAndLists();
    void documentFieldsOfOtherKindsReadAsAbsent();
    void photoIdsAreStrictDecimals_data();
    void photoIdsAreStrictDecimals();
    void photoLikesSnapshotSkipsOtherIds();
    void toggleChangesFirstThenWrites_data();
    void toggleChangesFirstThenWrites();
    void failedWriteKeepsChangeUntilNextSnapshot();
    void togglePhotoLikeWritesOneField();
    void listenErrorChangesNothing();
    void supersededListensApplyNothing();
    void idsThatAreNotOneSegmentAreRefused();
    void callbacksAfterTheStoreIsGoneDoNothing();
    void savedItemsSurviveRestart();
    void damagedDatabaseKeepsTheLists();
    void savedVideoJsonRoundTrip();
};

// Stopping before any start must be harmless, and creating a store must neither listen nor write
// by itself.
void TestFirestoreManager::freshStoreIsIdle()
{
    FakeDocumentDatabase db;
    FirestoreManager store(&db);
    store.stopListening();
    settle();
    QVERIFY(store.favoriteIds().isEmpty() && store.watchlistIds().isEmpty() &&
            store.likedPhotoIds().isEmpty());
    QVERIFY(store.favorites().isEmpty() && store.watchlist().isEmpty());
    QVERIFY(!store.isListening());
    QCOMPARE(db.listenerCount(), 0);
    QVERIFY(db.operations().isEmpty());
}

// The second start has to remove the first member's listens, which is why three remain and not
// six. The positions used below rely on the order in which the store opens them: favourites,
// watchlist, photo likes.
void TestFirestoreManager::startingAgainReplacesTheListens()
{
    FakeDocumentDatabase db;
    FirestoreManager store(&db);
    store.startListening("u1");
    store.startListening("u2");
    QCOMPARE(db.listenerCount(), 3);
    const QList<DocumentQuery> queries = db.listenedQueries();
    QCOMPARE(queries.at(0).collection, collection("u2", "favorites"));
    QCOMPARE(queries.at(0).orderByField, QStringLiteral("addedAt"));
    QVERIFY(queries.at(0).descending);
    QCOMPARE(queries.at(1).collection, collection("u2", "watchlist"));
    QCOMPARE(queries.at(1).orderByField, QStringLiteral("addedAt"));
    QVERIFY(queries.at(1).descending);
    QCOMPARE(queries.at(2).collection, collection("u2", "photoLikes"));
    // Photo likes end up in a set, so their query asks for no order.
    QVERIFY(queries.at(2).orderByField.isEmpty());
    store.stopListening();
    QCOMPARE(db.listenerCount(), 0);
    QVERIFY(!store.isListening());
}

void TestFirestoreManager::snapshotsReplaceSetsAndLists()
{
    FakeDocumentDatabase db;
    const QDateTime t(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    db.putDocument(document("u1", "favorites", "old"), {{"title", "Old"}, {"addedAt", t}});
    // Stored second but dated 60 seconds later, so newest first gives "new", "old", the reverse of
    // the order of insertion.
    db.putDocument(document("u1", "favorites", "new"), {{"title", "New"}, {"addedAt", t.addSecs(60)}});
    db.putDocument(document("u1", "watchlist", "w"), {{"title", "W"}, {"addedAt", t}});
    db.putDocument(document("u1", "photoLikes", "5"), {{"likedAt", t}});
    FirestoreManager store(&db);
    // Attached before listening starts so that the first snapshot is counted too.
    QSignalSpy favoritesSpy(&store, &FirestoreManager::favoriteIdsChanged);
    store.startListening("u1");
    QTRY_COMPARE(store.favorites().size(), 2);
    QCOMPARE(idsOf(store.favorites()), QStringList({"new", "old"}));
    QCOMPARE(store.favoriteIds(), QSet<QString>({"new", "old"}));
    QCOMPARE(favoritesSpy.count(), 1); // set and list change together
    QTRY_COMPARE(idsOf(store.watchlist()), QStringList({"w"}));
    QTRY_COMPARE(store.likedPhotoIds(), QSet<qint64>({5}));

    // Signed out: the last member's items stay until the next member's first snapshots.
    store.stopListening();
    // Written while no listen is open, so the favourites must stay at two and not grow to three.
    db.putDocument(document("u1", "favorites", "later"), {{"title", "Later"}});
    settle();
    QCOMPARE(store.favorites().size(), 2);
    // This member has no documents. The empty snapshots must still be delivered and applied, or
    // the previous member's items would stay on show.
    store.startListening("u9");
    QTRY_VERIFY(store.favorites().isEmpty());
    QVERIFY(store.favoriteIds().isEmpty());
    QTRY_VERIFY(store.watchlistIds().isEmpty());
    QTRY_VERIFY(store.likedPhotoIds().isEmpty());
}

// A field of an unexpected kind never costs the whole document: all five stay in the list and only
// the field falls back, the title to an empty string and the optional fields to no value.
void TestFirestoreManager::documentFieldsOfOtherKindsReadAsAbsent()
{
    FakeDocumentDatabase db;
    const QDateTime t(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    db.putDocument(document("u1", "favorites", "full"),
                   {{"title", "Full"}, {"thumbnail", "https://img.test/f.jpg"}, {"addedAt", t}});
    // Has no addedAt although the query orders by it, and is still expected in the result.
    db.putDocument(document("u1", "favorites", "bare"), {});
    db.putDocument(document("u1", "favorites", "empty-thumb"),
                   {{"title", "E"}, {"thumbnail", ""}, {"addedAt", t}});
    // Nothing is converted: the number 5 does not become the title "5", and a date written as text
    // is not parsed.
    db.putDocument(document("u1", "favorites", "odd-kinds"),
                   {{"title", 5}, {"thumbnail", QVariantList{"x"}}, {"addedAt", "2026-01-01T00:00:00Z"}});
    // A plain number is not taken for a time either.
    db.putDocument(document("u1", "favorites", "number-date"), {{"title", "N"}, {"addedAt", 1700000000}});
    FirestoreManager store(&db);
    store.startListening("u1");
    QTRY_COMPARE(store.favorites().size(), 5);
    // Looked up by id because the place of undated documents in the list is not what this test
    // settles.
    QHash<QString, SavedVideo> byId;
    for (const SavedVideo &v : store.favorites())
        byId.insert(v.id, v);
    QCOMPARE(byId["full"], (SavedVideo{"full", "Full", QString("https://img.test/f.jpg"), t}));
    QCOMPARE(byId["bare"], (SavedVideo{"bare", "", std::nullopt, std::nullopt}));
    // An empty thumbnail is a value of its own and must not collapse into an absent one.
    QCOMPARE(byId["empty-thumb"].thumbnail, std::optional<QString>(QString("")));
    QCOMPARE(byId["odd-kinds"], (SavedVideo{"odd-kinds", "", std::nullopt, std::nullopt}));
    QCOMPARE(byId["number-date"].addedAt, std::nullopt);
    QCOMPARE(store.favoriteIds().size(), 5);
}

// Accepted ids have an optional single sign followed by ASCII digits and fit into 64 bits.
// Different spellings may give the same number: "12", "+12" and "012" all read as 12.
void TestFirestoreManager::photoIdsAreStrictDecimals_data()
{
    QTest::addColumn<QString>("documentId");
    QTest::addColumn<std::optional<qint64>>("expected");
    const std::optional<qint64> none;
    QTest::newRow("plain") << "12" << std::optional<qint64>(12);
    QTest::newRow("plus sign") << "+12" << std::optional<qint64>(12);
    QTest::newRow("leading zero") << "012" << std::optional<qint64>(12);
    QTest::newRow("negative") << "-125" << std::optional<qint64>(-125);
    QTest::newRow("smallest") << "-9223372036854775808"
                              << std::optional<qint64>(std::numeric_limits<qint64>::min());
    // One above the largest qint64, 9223372036854775807. It must be refused, not wrapped or
    // clamped.
    QTest::newRow("too large") << "9223372036854775808" << none;
    QTest::newRow("letter") << "12a" << none;
    QTest::newRow("fraction") << "1.5" << none;
    // QString::toLongLong skips blanks at either end, so calling it alone would accept this row
    // and the newline row.
    QTest::newRow("leading blank") << " 7" << none;
    QTest::newRow("trailing newline") << "7\n" << none;
    QTest::newRow("sign alone") << "-" << none;
    QTest::newRow("two signs") << "+-1" << none;
    // These are the digits one and two in another script. QChar::isDigit accepts them, so the
    // check has to compare with '0' to '9'.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << none;
}

void TestFirestoreManager::photoIdsAreStrictDecimals()
{
    QFETCH(QString, documentId);
    QFETCH(std::optional<qint64>, expected);
    QCOMPARE(FirestoreManager::parsePhotoId(documentId), expected);
}

// Seven documents give two ids: the first three collapse into 12, "-125" counts, and the last
// three are skipped without spoiling the rest of the snapshot.
void TestFirestoreManager::photoLikesSnapshotSkipsOtherIds()
{
    FakeDocumentDatabase db;
    for (const QString id : {"12", "+12", "012", "-125", "12a", "1.5", " 7"})
        db.putDocument(document("u1", "photoLikes", id), {});
    FirestoreManager store(&db);
    store.startListening("u1");
    QTRY_COMPARE(store.likedPhotoIds(), QSet<qint64>({12, -125}));
    QVERIFY(store.isPhotoLiked(-125));
}

void TestFirestoreManager::toggleChangesFirstThenWrites_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("favourites") << "favorites";
    QTest::newRow("watchlist") << "watchlist";
}

// Runs the same steps on favourites and watchlist; the lambdas pick the methods by the row's name.
// It follows one video through set, snapshot and delete, then checks two toggles in quick
// succession.
void TestFirestoreManager::toggleChangesFirstThenWrites()
{
    QFETCH(QString, name);
    const bool favorites = name == u"favorites";
    FakeDocumentDatabase db;
    ManualClock clock;
    FirestoreManager store(&db, &clock);
    const auto toggle = [&](QString id, QString title, std::optional<QString> thumbnail) {
        return favorites ? store.toggleFavorite("u1", id, title, thumbnail)
                         : store.toggleWatchlist("u1", id, title, thumbnail);
    };
    const auto ids = [&] { return favorites ? store.favoriteIds() : store.watchlistIds(); };
    const auto items = [&] { return favorites ? store.favorites() : store.watchlist(); };
    store.startListening("u1");
    // Lets the first, empty snapshots arrive now so that they cannot land in the middle of the
    // checks.
    settle();

    bool changedBeforeWrite = false;
    // Runs as the database receives an operation and asks whether memory already agrees: v1 must
    // be present for a set and gone for a delete. The flag keeps the latest answer only. The write
    // for v0 leaves it false, as v1 is not there yet, and the test reads it only after an
    // operation on v1.
    connect(&db, &FakeDocumentDatabase::operationReceived, this,
            [&](const FakeDocumentDatabase::Operation &op) {
                changedBeforeWrite = ids().contains("v1") == (op.kind == "set");
            });

    // An empty string from failureOf means that the task finished without an error.
    QCOMPARE(failureOf(toggle("v0", "Older", QString("https://img.test/0.jpg"))), QString());
    // Gives v1 a later time than v0. With equal times the order expected below would rest on
    // nothing.
    clock.advance(1000);
    QCOMPARE(failureOf(toggle("v1", "Title", std::nullopt)), QString());
    QVERIFY(changedBeforeWrite);
    QCOMPARE(idsOf(items()), QStringList({"v1", "v0"}));
    // Until a snapshot arrives the entry carries the local clock's time, while the write below
    // carries the placeholder.
    QCOMPARE(items().first(), (SavedVideo{"v1", "Title", std::nullopt, clock.now()}));
    QCOMPARE(db.operations().size(), 2);
    const FakeDocumentDatabase::Operation set = db.operations().at(1);
    QCOMPARE(set.kind, QByteArray("set"));
    QCOMPARE(set.path, "users/u1/" + name + "/v1");
    // The id is not repeated among the fields; it is the last segment of the path.
    QCOMPARE(set.fields.keys(), QStringList({"addedAt", "thumbnail", "title"}));
    QCOMPARE(set.fields.value("title"), QVariant("Title"));
    QCOMPARE(set.fields.value("thumbnail"), QVariant(QString())); // absent thumbnail is written empty
    QVERIFY(isPlaceholder(set.fields.value("addedAt")));
    QCOMPARE(db.operations().at(0).fields.value("thumbnail"), QVariant("https://img.test/0.jpg"));

    // The snapshot then brings the server's time.
    QTRY_COMPARE(items().first().addedAt, std::optional<QDateTime>(db.serverTime));

    // v1 is already saved, so the same call now removes it and sends a delete.
    QCOMPARE(failureOf(toggle("v1", "Title", std::nullopt)), QString());
    QVERIFY(changedBeforeWrite);
    QVERIFY(!ids().contains("v1"));
    QCOMPARE(idsOf(items()), QStringList({"v0"}));
    QCOMPARE(db.operations().last().kind, QByteArray("delete"));
    QCOMPARE(db.operations().last().path, "users/u1/" + name + "/v1");
    QVERIFY(!db.contains(document("u1", name, "v1")));

    // Two quick toggles: the second undoes the first, and the requests keep call order.
    const int before = db.operations().size();
    // Both calls are made before either result is awaited. The second must already see v2 as
    // saved, otherwise two sets would be sent and the video would stay.
    auto first = toggle("v2", "Two", std::nullopt);
    auto second = toggle("v2", "Two", std::nullopt);
    QCOMPARE(failureOf(std::move(first)), QString());
    QCOMPARE(failureOf(std::move(second)), QString());
    QCOMPARE(db.operations().size(), before + 2);
    QCOMPARE(db.operations().at(before).kind, QByteArray("set"));
    QCOMPARE(db.operations().at(before + 1).kind, QByteArray("delete"));
    QVERIFY(!ids().contains("v2"));
}

// Changes are not rolled back when a write fails. The entry stays until a snapshot, which holds
// only what the database has, replaces the list.
void TestFirestoreManager::failedWriteKeepsChangeUntilNextSnapshot()
{
    FakeDocumentDatabase db;
    FirestoreManager store(&db);
    store.startListening("u1");
    settle();
    db.failWrites("offline");
    // The failed write is not reported to the caller: the toggle still finishes without an error.
    QCOMPARE(failureOf(store.toggleFavorite("u1", "v1", "T", std::nullopt)), QString());
    QCOMPARE(db.operations().size(), 1);
    settle();
    QVERIFY(store.isFavorite("v1"));
    QCOMPARE(idsOf(store.favorites()), QStringList({"v1"}));

    db.clearFailures();
    // The change triggers a snapshot with "other" alone, and v1 disappears because it was never
    // stored.
    db.putDocument(document("u1", "favorites", "other"), {{"title", "Other"}});
    QTRY_COMPARE(idsOf(store.favorites()), QStringList({"other"}));
    QVERIFY(!store.isFavorite("v1"));
}

// No listen is started, so the results come from memory alone. This also shows that toggling works
// without one, as the member's id is passed with each call.
void TestFirestoreManager::togglePhotoLikeWritesOneField()
{
    FakeDocumentDatabase db;
    FirestoreManager store(&db);
    QSignalSpy changed(&store, &FirestoreManager::likedPhotoIdsChanged);
    QCOMPARE(failureOf(store.togglePhotoLike("u1", 42)), QString());
    QVERIFY(store.isPhotoLiked(42));
    QCOMPARE(changed.count(), 1);
    const FakeDocumentDatabase::Operation set = db.operations().at(0);
    QCOMPARE(set.kind, QByteArray("set"));
    QCOMPARE(set.path, QStringLiteral("users/u1/photoLikes/42"));
    // The document's name already holds the photo id, so the time is the only field.
    QCOMPARE(set.fields.keys(), QStringList({"likedAt"}));
    QVERIFY(isPlaceholder(set.fields.value("likedAt")));

    QCOMPARE(failureOf(store.togglePhotoLike("u1", 42)), QString());
    QVERIFY(!store.isPhotoLiked(42));
    QCOMPARE(db.operations().at(1).kind, QByteArray("delete"));
    QCOMPARE(db.operations().at(1).path, QStringLiteral("users/u1/photoLikes/42"));

    db.failWrites("denied");
    QCOMPARE(failureOf(store.togglePhotoLike("u1", -3)), QString());
    QVERIFY(store.isPhotoLiked(-3));
    // The refused write is still logged, at index 2, and the like stays. A negative id is written
    // with its sign, a form that parsePhotoId reads back.
    QCOMPARE(db.operations().at(2).path, QStringLiteral("users/u1/photoLikes/-3"));
}

// A failed listen must not look like an empty collection: nothing is cleared, no change is
// signalled and all three listens remain.
void TestFirestoreManager::listenErrorChangesNothing()
{
    FakeDocumentDatabase db;
    db.putDocument(document("u1", "favorites", "a"), {{"title", "A"}});
    FirestoreManager store(&db);
    store.startListening("u1");
    QTRY_COMPARE(store.favorites().size(), 1);
    // Created after the first snapshot was applied, so the expected count is zero.
    QSignalSpy changed(&store, &FirestoreManager::favoriteIdsChanged);
    db.deliverError(collection("u1", "favorites"), "permission denied");
    db.deliverError(collection("u1", "photoLikes"), "permission denied");
    settle();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(store.favorites().size(), 1);
    QCOMPARE(db.listenerCount(), 3);
    // The listen stays in place and keeps working.
    db.putDocument(document("u1", "favorites", "b"), {{"title", "B"}});
    QTRY_COMPARE(store.favorites().size(), 2);
}

// Both starts happen before any event is processed, so the first member's snapshots may still be
// on their way when the second member takes over. They must be dropped, or "mine" would show up
// under u2.
void TestFirestoreManager::supersededListensApplyNothing()
{
    FakeDocumentDatabase db;
    db.putDocument(document("u1", "favorites", "mine"), {{"title", "Mine"}});
    db.putDocument(document("u1", "photoLikes", "1"), {});
    FirestoreManager store(&db);
    store.startListening("u1");
    store.startListening("u2"); // before the first member's snapshots arrive
    QSignalSpy changed(&store, &FirestoreManager::favoriteIdsChanged);
    // The one signal comes from u2's empty snapshot, so it is sent even when an empty set replaces
    // an empty set. A second one after settle would mean that u1's snapshot was applied.
    QTRY_COMPARE(changed.count(), 1);
    settle();
    QCOMPARE(changed.count(), 1);
    QVERIFY(store.favorites().isEmpty());
    QVERIFY(store.likedPhotoIds().isEmpty());
}

// Each id must be exactly one path segment. With "u1/favorites/x" as the member, the write would
// land at users/u1/favorites/x/favorites/v. Such calls are refused quietly: no error, no write and
// no change in memory.
void TestFirestoreManager::idsThatAreNotOneSegmentAreRefused()
{
    FakeDocumentDatabase db;
    FirestoreManager store(&db);
    QCOMPARE(failureOf(store.toggleFavorite("u1/favorites/x", "v", "T", std::nullopt)), QString());
    QCOMPARE(failureOf(store.toggleWatchlist("u1", "../v", "T", std::nullopt)), QString());
    QCOMPARE(failureOf(store.toggleFavorite("u1", "", "T", std::nullopt)), QString());
    QCOMPARE(failureOf(store.togglePhotoLike("", 1)), QString());
    QVERIFY(db.operations().isEmpty());
    QVERIFY(store.favoriteIds().isEmpty() && store.watchlistIds().isEmpty() &&
            store.likedPhotoIds().isEmpty());
    // The same rule holds for listening: a member id with a slash opens no listen.
    store.startListening("a/b");
    QCOMPARE(db.listenerCount(), 0);
}

// The inner block destroys the store while its first snapshots are undelivered and a toggle's task
// is still held. The store has to remove its listens as it goes, and late deliveries must not
// reach it.
void TestFirestoreManager::callbacksAfterTheStoreIsGoneDoNothing()
{
    FakeDocumentDatabase db;
    db.putDocument(document("u1", "favorites", "a"), {{"title", "A"}});
    {
        FirestoreManager store(&db);
        store.startListening("u1");
        auto pending = store.toggleWatchlist("u1", "w", "W", std::nullopt);
    }
    QCOMPARE(db.listenerCount(), 0);
    db.putDocument(document("u1", "favorites", "b"), {{"title", "B"}});
    settle(); // queued deliveries for the gone store are dropped
    // The single operation is the watchlist write; putDocument does not count as one.
    QCOMPARE(db.operations().size(), 1);
}

// The first block ends before the file is opened again, so database and store are closed and the
// second pair can only know what was written to disk.
void TestFirestoreManager::savedItemsSurviveRestart()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("documents.sqlite");
    {
        SqliteDocumentDatabase db(file);
        FirestoreManager store(&db);
        QCOMPARE(failureOf(store.toggleFavorite("u1", "v1", "First", QString("https://img.test/1.jpg"))),
                 QString());
        QCOMPARE(failureOf(store.toggleWatchlist("u1", "v2", "Second", std::nullopt)), QString());
        QCOMPARE(failureOf(store.togglePhotoLike("u1", 77)), QString());
    }
    SqliteDocumentDatabase db(file);
    FirestoreManager store(&db);
    store.startListening("u1");
    QTRY_COMPARE(idsOf(store.favorites()), QStringList({"v1"}));
    QCOMPARE(store.favorites().first().title, QStringLiteral("First"));
    QCOMPARE(store.favorites().first().thumbnail, std::optional<QString>("https://img.test/1.jpg"));
    // The time was set by the database, so only its presence can be checked.
    QVERIFY(store.favorites().first().addedAt.has_value());
    QTRY_COMPARE(idsOf(store.watchlist()), QStringList({"v2"}));
    // Saved without a thumbnail, yet read back as an empty one, because the write stores an empty
    // string for an absent value.
    QCOMPARE(store.watchlist().first().thumbnail, std::optional<QString>(QString("")));
    QTRY_COMPARE(store.likedPhotoIds(), QSet<qint64>({77}));
}

// Favourites that cannot be read must leave memory as it is, instead of arriving as an empty
// snapshot that would wipe the saved item.
void TestFirestoreManager::damagedDatabaseKeepsTheLists()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("documents.sqlite");
    writeDamagedDatabase(file, 40);
    SqliteDocumentDatabase db(file);
    FirestoreManager store(&db);
    // Saved in memory before the first snapshot arrives.
    QCOMPARE(failureOf(store.toggleFavorite("u1", "mine", "Mine", std::nullopt)), QString());
    // Attached after the toggle, so the signal from that change is not counted.
    QSignalSpy changed(&store, &FirestoreManager::favoriteIdsChanged);
    QSignalSpy likesRead(&store, &FirestoreManager::likedPhotoIdsChanged);
    store.startListening("u1");
    // The empty photo likes still read, and their delivery comes after the favourites'.
    QTRY_COMPARE(likesRead.count(), 1);
    // Means something only because the likes have arrived by now: the favourites had their turn
    // earlier and signalled nothing.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(idsOf(store.favorites()), QStringList({"mine"}));
    QCOMPARE(store.favoriteIds(), QSet<QString>({"mine"}));
}

void TestFirestoreManager::savedVideoJsonRoundTrip()
{
    const SavedVideo full{"v", "T", QString(""), QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC)};
    const QJsonObject json = full.toJson();
    // Dates are written as seconds since the start of 2001 in UTC, so one minute past midnight on
    // that day gives 60. Counted from 1970 it would be 978307260.
    QCOMPARE(json.value("addedAt").toDouble(), 60.0);
    QCOMPARE(decodeJson<SavedVideo>(QJsonDocument(json).toJson()), full);
    const SavedVideo bare{"v", "T", std::nullopt, std::nullopt};
    // Absent optional fields are left out of the JSON instead of being written as null, although
    // reading accepts null as absent.
    QCOMPARE(bare.toJson().keys(), QStringList({"id", "title"}));
    QCOMPARE(decodeJson<SavedVideo>(R"({"id":"v","title":"T","thumbnail":null})"), bare);
    // A missing title is an error in JSON, unlike in a database document, where it reads as an
    // empty string.
    QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<SavedVideo>(R"({"id":"v"})"));
}

// Runs on a QCoreApplication, which supplies the event loop that settle and the QTRY macros depend
// on, without needing a display.
QTEST_GUILESS_MAIN(TestFirestoreManager)
#include "tst_firestoremanager.moc"
