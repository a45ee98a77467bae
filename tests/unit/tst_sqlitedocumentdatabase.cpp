/*
 * Checks the document store kept in an SQLite file: writing, deleting, listening, reopening, and
 * how it behaves when the file or its folder is damaged or read-only. Writes go through write(),
 * which gives back the failure text, empty on success. Reads go through listen(), whose callback
 * fills a shared Received record once the event loop runs, so tests wait with QTRY_COMPARE before
 * looking at it. All tests share one temporary folder and keep apart by file name.
 */
#include "Clock.h"
#include "DamagedDatabase.h"
#include "Quiet.h"
#include "SqliteDocumentDatabase.h"
#include "TaskRunner.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <linux/capability.h>
#include <memory>
#include <qcorotask.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Three parts name a collection; doc() adds an id as the fourth to name a document. Passing this
// list itself as a document path is one of the refused cases below.
const QStringList kFavorites{"users", "u1", "favorites"};

QStringList doc(const QStringList &collection, const QString &id)
{
    return collection + QStringList{id};
}

// Everything one listen received, in order.
struct Received
{
    QList<QList<DocumentSnapshot>> snapshots;
    QStringList errors;

    // Needs at least one snapshot, since last() may not be called on an empty list. Tests wait for
    // the snapshot count first.
    QStringList lastIds() const
    {
        QStringList ids;
        for (const DocumentSnapshot &d : snapshots.last())
            ids << d.id;
        return ids;
    }
};

// The callback copies the shared pointer, so the record lives as long as either the test or the
// listener holds it. Documents and errors are looked at separately, so a call that carried both
// would be recorded in both lists.
SnapshotListener collectInto(const std::shared_ptr<Received> &received)
{
    return [received](const std::optional<QList<DocumentSnapshot>> &documents,
                      const std::optional<DocumentDatabaseError> &error) {
        if (documents)
            received->snapshots.append(*documents);
        if (error)
            received->errors.append(error->description());
    };
}

// The thumbnail is a null string on purpose: it must come back as text and not as a missing value.
// The timestamp is a placeholder that the database replaces with its clock's time on writing.
DocumentFields favorite(const QString &title)
{
    return {{"title", title}, {"thumbnail", QString()}, {"addedAt", DocumentDatabase::serverTimestamp()}};
}

QString write(DocumentDatabase &db, const QStringList &path, const DocumentFields &fields)
{
    return failureOf(db.setData(path, fields));
}

// Root may write any file whatever its permissions; without this capability the calling
// thread meets them as a member does.
class FilePermissionsEnforced
{
public:
    // Clears only the effective bit. The capability stays in the permitted set, which is what lets
    // the destructor raise it again. If reading or setting fails, m_changed stays false and
    // nothing is restored.
    FilePermissionsEnforced()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 of the capability interface splits its 64 bits over two 32-bit structs, so
        // both are read and written. CAP_DAC_OVERRIDE is number 1, so its bit lies in the first
        // struct, under mask 1 << 1 = 2.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~FilePermissionsEnforced()
    {
        if (m_changed)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the saved capabilities a second time, possibly while another object
    // still relies on the reduced set.
    FilePermissionsEnforced(const FilePermissionsEnforced &) = delete;
    FilePermissionsEnforced &operator=(const FilePermissionsEnforced &) = delete;

private:
    // Process id 0 means the calling thread. Threads that already run keep their own capabilities.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

// Rewrites the journal mode stored in a closed database file through a connection of its own,
// apart from the class under test.
void setJournalMode(const QString &file, const QString &mode)
{
    const QString name = QStringLiteral("journal-mode");
    {
        // The inner scope destroys the query and the database handle before removeDatabase(); Qt
        // warns that the connection is still in use when a handle outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=") + mode));
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestSqliteDocumentDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void documentsSurviveReopening();
    void listenersFollowChanges();
    void valueKindsRoundTrip();
    void badPathsAreRefused_data();
    void badPathsAreRefused();
    void unopenableFileFailsEveryCall();
    void damagedFileReadsAsAnError();
    void writeProtectedFileStillServesReads_data();
    void writeProtectedFileStillServesReads();
    void readOnlyFolderStillServesReads_data();
    void readOnlyFolderStillServesReads();
    void orderingByField();

private:
    // Lives as long as the test object and is deleted with it, so each test needs file names that
    // no other test uses.
    QTemporaryDir m_dir;
};

void TestSqliteDocumentDatabase::documentsSurviveReopening()
{
    const QString file = m_dir.filePath("reopen/documents.sqlite"); // folder made on demand
    ManualClock clock;
    // Taken before the clock moves: "old" is stamped with this time, "new" 5 seconds later and
    // "gone" 10 seconds later.
    const QDateTime first = clock.now();
    {
        SqliteDocumentDatabase db(file, &clock);
        QVERIFY(!QFileInfo::exists(file)); // opened on first use
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        QCOMPARE(write(db, doc(kFavorites, "old"), favorite("Old")), QString());
        clock.advance(5000);
        QCOMPARE(write(db, doc(kFavorites, "new"), favorite("New")), QString());
        clock.advance(5000);
        QCOMPARE(write(db, doc(kFavorites, "gone"), favorite("Gone")), QString());
        // Had the deletion not reached the file, "gone" would come back as the newest favourite
        // and stand first in the list below.
        QCOMPARE(failureOf(db.deleteDocument(doc(kFavorites, "gone"))), QString());
        // This write and the next go to neighbouring collections, another one of the same member
        // and the same one of another member. Neither may show up among the favourites of u1.
        QCOMPARE(
            write(db, {"users", "u1", "photoLikes", "7"}, {{"likedAt", DocumentDatabase::serverTimestamp()}}),
            QString());
        QCOMPARE(write(db, {"users", "u2", "favorites", "other"}, favorite("Someone else's")), QString());
    }

    SqliteDocumentDatabase reopened(file, &clock);
    auto favorites = std::make_shared<Received>();
    auto likes = std::make_shared<Received>();
    // The query names the collection, the field to order by and whether to go downwards. With
    // true, "new" at 5000 ms comes before "old" at 0 ms.
    auto favoritesListen = reopened.listen({kFavorites, "addedAt", true}, collectInto(favorites));
    auto likesListen = reopened.listen({{"users", "u1", "photoLikes"}}, collectInto(likes));
    QTRY_COMPARE(favorites->snapshots.size(), 1);
    QTRY_COMPARE(likes->snapshots.size(), 1);
    QCOMPARE(favorites->lastIds(), QStringList({"new", "old"}));
    // The types are checked as well as the values, since a date stored as text or a null thumbnail
    // read back as no value could still look right when turned into a string.
    const DocumentFields newest = favorites->snapshots.last().first().fields;
    QCOMPARE(newest.value("title").typeId(), int(QMetaType::QString));
    QCOMPARE(newest.value("title").toString(), QStringLiteral("New"));
    QCOMPARE(newest.value("thumbnail").typeId(), int(QMetaType::QString));
    QCOMPARE(newest.value("addedAt").typeId(), int(QMetaType::QDateTime));
    QCOMPARE(newest.value("addedAt").toDateTime(), first.addMSecs(5000));
    QCOMPARE(likes->lastIds(), QStringList({"7"}));
    QVERIFY(favorites->errors.isEmpty());
    favoritesListen.remove();
    likesListen.remove();
}

void TestSqliteDocumentDatabase::listenersFollowChanges()
{
    SqliteDocumentDatabase db(m_dir.filePath("follow.sqlite"));
    auto received = std::make_shared<Received>();
    auto registration = db.listen({kFavorites, "addedAt", true}, collectInto(received));
    QCOMPARE(received->snapshots.size(), 0); // never inside the call that started the listen
    QTRY_COMPARE(received->snapshots.size(), 1);
    QVERIFY(received->snapshots.last().isEmpty());

    QCOMPARE(write(db, doc(kFavorites, "a"), favorite("A")), QString());
    QTRY_COMPARE(received->snapshots.size(), 2);
    QCOMPARE(received->lastIds(), QStringList({"a"}));

    QCOMPARE(failureOf(db.deleteDocument(doc(kFavorites, "a"))), QString());
    QTRY_COMPARE(received->snapshots.size(), 3);
    QVERIFY(received->snapshots.last().isEmpty());

    // A write to another collection of the same member must not wake this listener.
    QCOMPARE(write(db, {"users", "u1", "watchlist", "a"}, favorite("Elsewhere")), QString());
    registration.remove();
    QCOMPARE(write(db, doc(kFavorites, "b"), favorite("B")), QString());
    Quiet::watch();
    // Still the three from above: the empty start, the write of "a" and its deletion. Neither the
    // write elsewhere nor the one after remove() may add a fourth.
    QCOMPARE(received->snapshots.size(), 3);
}

void TestSqliteDocumentDatabase::valueKindsRoundTrip()
{
    const QString file = m_dir.filePath("kinds.sqlite");
    ManualClock clock;
    // One value for each kind with an edge to it. The text carries quotes and an SQL statement,
    // which must be stored as plain data. The big number is 2^53 + 1, which a double cannot hold:
    // it would return as 9007199254740992. The date keeps its milliseconds, and the nested
    // timestamp shows that placeholders are also replaced inside a map.
    const DocumentFields fields{
        {"text", QStringLiteral("ünï \"quoted\" ' ; DROP TABLE documents; --")},
        {"empty", QString()},
        {"big", qint64(9'007'199'254'740'993)},
        {"fraction", 0.1},
        {"flag", true},
        {"nothing", QVariant::fromValue(nullptr)},
        {"when", QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59, 999), Qt::UTC)},
        {"list", QVariantList{1, "two"}},
        {"nested", QVariantMap{{"at", DocumentDatabase::serverTimestamp()}}},
    };
    {
        SqliteDocumentDatabase db(file, &clock);
        QCOMPARE(write(db, doc(kFavorites, "kinds"), fields), QString());
    }
    // A second database object on the same file, opened after the first has gone, so the values
    // must come from the file.
    SqliteDocumentDatabase db(file, &clock);
    auto received = std::make_shared<Received>();
    auto registration = db.listen({kFavorites}, collectInto(received));
    QTRY_COMPARE(received->snapshots.size(), 1);
    // Only the nested placeholder differs from what was written. The clock never moves in this
    // test, so clock.now() still equals the time of the write.
    DocumentFields expected = fields;
    expected["nested"] = QVariantMap{{"at", clock.now()}};
    const DocumentFields actual = received->snapshots.last().first().fields;
    QCOMPARE(actual, expected);
    // QVariant treats equal numbers of different types as equal, so the comparison above would not
    // notice an integer that came back as a double.
    QCOMPARE(actual.value("big").typeId(), int(QMetaType::LongLong));
    QCOMPARE(actual.value("empty").toString(), QString());
    registration.remove();
}

void TestSqliteDocumentDatabase::badPathsAreRefused_data()
{
    QTest::addColumn<QStringList>("path");
    // An id with a slash would blur the borders between path parts, so it is refused even though
    // the number of parts is right.
    QTest::newRow("slash in an id") << QStringList{"users", "u1", "favorites", "../u2"};
    QTest::newRow("empty member id") << QStringList{"users", "", "favorites", "v"};
    QTest::newRow("collection, not document") << kFavorites;
    QTest::newRow("nothing") << QStringList();
}

void TestSqliteDocumentDatabase::badPathsAreRefused()
{
    QFETCH(QStringList, path);
    SqliteDocumentDatabase db(m_dir.filePath("paths.sqlite"));
    QVERIFY(write(db, path, favorite("X")).startsWith("Not a document path"));
    QVERIFY(failureOf(db.deleteDocument(path)).startsWith("Not a document path"));
    auto received = std::make_shared<Received>();
    // After the refusals the database must still answer, and no document may have landed in the
    // top collection.
    auto registration = db.listen({{"users"}}, collectInto(received));
    QTRY_COMPARE(received->snapshots.size(), 1);
    QVERIFY(received->snapshots.last().isEmpty());
    registration.remove();
}

void TestSqliteDocumentDatabase::unopenableFileFailsEveryCall()
{
    // A folder, not a file; the first use tries to open it.
    SqliteDocumentDatabase db(m_dir.path());
    // Has to be set before the first use, which is when the warning is printed. The test also
    // fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Cannot open the document database: .+; saved items are "
                                            "neither read nor stored$"));
    const QString firstError = write(db, doc(kFavorites, "a"), favorite("A"));
    QVERIFY(!firstError.isEmpty());
    QCOMPARE(firstError, db.openError());
    QVERIFY(!db.isOpen());
    // Later calls fail with the same stored text as the first one.
    QCOMPARE(write(db, doc(kFavorites, "b"), favorite("B")), db.openError());
    auto received = std::make_shared<Received>();
    auto registration = db.listen({kFavorites}, collectInto(received));
    // A listener has no return value to carry the failure, so it arrives through the callback,
    // with no snapshot beside it.
    QTRY_COMPARE(received->errors.size(), 1);
    QVERIFY(received->snapshots.isEmpty());
    registration.remove();
}

void TestSqliteDocumentDatabase::damagedFileReadsAsAnError()
{
    const QString file = m_dir.filePath("damaged.sqlite");
    writeDamagedDatabase(file, 40);
    // The fixture's premise: the first documents still read, then the scan stops.
    const RawScan raw = scanDatabaseFile(file);
    // At least one and fewer than all 40 documents must be readable, otherwise the file would not
    // show a scan that breaks off halfway.
    QVERIFY2(!raw.ids.isEmpty() && raw.ids.size() < 40, qPrintable(raw.ids.join(u',')));
    QVERIFY2(raw.error.contains("malformed"), qPrintable(raw.error));

    SqliteDocumentDatabase db(file);
    auto received = std::make_shared<Received>();
    auto registration = db.listen({kFavorites, "addedAt", true}, collectInto(received));
    // Waits for whichever comes first, a snapshot or an error, so a wrong outcome fails at the
    // checks below and not by a timeout.
    QTRY_COMPARE(received->snapshots.size() + received->errors.size(), 1);
    // The documents read before the damage must not be passed on, because a listener would take
    // the short list for the whole collection.
    QVERIFY(received->snapshots.isEmpty());
    QVERIFY2(received->errors.first().contains("malformed"), qPrintable(received->errors.first()));
    registration.remove();
}

void TestSqliteDocumentDatabase::writeProtectedFileStillServesReads_data()
{
    QTest::addColumn<QString>("journalMode");
    QTest::newRow("written by this version") << "wal";
    QTest::newRow("in the default journal mode") << "delete";
}

void TestSqliteDocumentDatabase::writeProtectedFileStillServesReads()
{
    QFETCH(QString, journalMode);
    const QString file = m_dir.filePath(QStringLiteral("protected-%1.sqlite").arg(journalMode));
    {
        SqliteDocumentDatabase db(file);
        QCOMPARE(write(db, doc(kFavorites, "kept"), favorite("Kept")), QString());
    }
    // Done after the database above has closed. Leaving wal mode needs the file to itself, and the
    // mode has to be in place before the file is write-protected.
    setJournalMode(file, journalMode);
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        // Declared first and so destroyed last: the database also closes while the permissions
        // apply.
        FilePermissionsEnforced enforced;
        QFile probe(file);
        QVERIFY(!probe.open(QIODevice::ReadWrite)); // the fixture's premise

        // From here on any warning fails the test, so opening a read-only file has to be silent.
        QTest::failOnWarning(QRegularExpression(".*"));
        SqliteDocumentDatabase db(file);
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        auto received = std::make_shared<Received>();
        auto registration = db.listen({kFavorites}, collectInto(received));
        QTRY_COMPARE(received->snapshots.size() + received->errors.size(), 1);
        QCOMPARE(received->errors, QStringList());
        QCOMPARE(received->lastIds(), QStringList({"kept"}));
        // Reading works, but a write must report SQLite's own "readonly" error instead of seeming
        // to succeed.
        QVERIFY(write(db, doc(kFavorites, "new"), favorite("New")).contains("readonly"));
        registration.remove();
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

void TestSqliteDocumentDatabase::readOnlyFolderStillServesReads_data()
{
    QTest::addColumn<bool>("journalLeft");
    QTest::addColumn<bool>("filesReadOnly"); // as on a read-only mount
    QTest::newRow("closed cleanly") << false << false;
    QTest::newRow("closed cleanly, its file read-only too") << false << true;
    QTest::newRow("with the journal of a run that did not end, all read-only") << true << true;
}

void TestSqliteDocumentDatabase::readOnlyFolderStillServesReads()
{
    QFETCH(bool, journalLeft);
    QFETCH(bool, filesReadOnly);
    const QString folder = m_dir.filePath(QStringLiteral("ro-%1-%2").arg(journalLeft).arg(filesReadOnly));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/saved-items.sqlite");
    const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    if (journalLeft) {
        // The files as a run leaves them while it is still writing: the last document only in
        // the write-ahead journal.
        const QString elsewhere = m_dir.filePath(QStringLiteral("running.sqlite"));
        // Stays open while the files are copied. Closing the last connection would move the
        // journal's content into the main file and delete the journal.
        SqliteDocumentDatabase db(elsewhere);
        QCOMPARE(write(db, doc(kFavorites, "kept"), favorite("Kept")), QString());
        for (const QString &suffix : suffixes)
            QVERIFY(QFile::copy(elsewhere + suffix, file + suffix));
        QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
    } else {
        SqliteDocumentDatabase db(file);
        QCOMPARE(write(db, doc(kFavorites, "kept"), favorite("Kept")), QString());
    }
    // Confirms the starting point: a clean close leaves no -wal file, and the copied set has one.
    QCOMPARE(QFileInfo::exists(file + QStringLiteral("-wal")), journalLeft);
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const QString &suffix : suffixes) {
        if (filesReadOnly && QFileInfo::exists(file + suffix))
            QVERIFY(QFile::setPermissions(file + suffix, readOnly));
    }
    // Read and enter, but not write: nothing can be created in the folder, including the -wal and
    // -shm files SQLite makes beside a database in wal mode.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    {
        FilePermissionsEnforced enforced;
        QFile probe(folder + QStringLiteral("/probe"));
        QVERIFY(!probe.open(QIODevice::WriteOnly)); // the fixture's premise

        QTest::failOnWarning(QRegularExpression(".*"));
        SqliteDocumentDatabase db(file);
        QVERIFY2(db.isOpen(), qPrintable(db.openError()));
        auto received = std::make_shared<Received>();
        auto registration = db.listen({kFavorites}, collectInto(received));
        QTRY_COMPARE(received->snapshots.size() + received->errors.size(), 1);
        QCOMPARE(received->errors, QStringList());
        QCOMPARE(received->lastIds(), QStringList({"kept"}));
        QVERIFY(write(db, doc(kFavorites, "new"), favorite("New")).contains("readonly"));
        registration.remove();
    }
    // Write access must be back before m_dir is destroyed, or the folder's files could not be
    // deleted.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Reading must leave the folder as it was: the main file in each case, the two side files only
    // where the unfinished run had left them.
    for (const QString &suffix : suffixes)
        QCOMPARE(QFileInfo::exists(file + suffix), suffix.isEmpty() || journalLeft);
}

void TestSqliteDocumentDatabase::orderingByField()
{
    const QDateTime t(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // Text, dates and a number under the same field, plus two documents without it, listed in no
    // useful order.
    const QList<DocumentSnapshot> documents{
        {"text", {{"at", QStringLiteral("x")}}},
        {"none", {}},
        {"early", {{"at", t}}},
        {"late", {{"at", t.addSecs(1)}}},
        {"number", {{"at", 5}}},
        {"also-none", {{"other", 1}}},
    };
    auto idsOf = [](const QList<DocumentSnapshot> &docs) {
        QStringList ids;
        for (const DocumentSnapshot &d : docs)
            ids << d.id;
        return ids;
    };
    // Upwards, the kinds rank number, date, text, and downwards the reverse. Documents without the
    // field come last both ways, by id, so "also-none" stands before "none" even when the rest is
    // turned round.
    QCOMPARE(idsOf(DocumentQuery{kFavorites, "at", true}.ordered(documents)),
             QStringList({"text", "late", "early", "number", "also-none", "none"}));
    QCOMPARE(idsOf(DocumentQuery{kFavorites, "at", false}.ordered(documents)),
             QStringList({"number", "early", "late", "text", "also-none", "none"}));
    // With no field to order by, the ids alone decide.
    QCOMPARE(idsOf(DocumentQuery{kFavorites}.ordered(documents)),
             QStringList({"also-none", "early", "late", "none", "number", "text"}));
}

// Provides the application object whose event loop delivers the listener callbacks; no display is
// needed.
QTEST_GUILESS_MAIN(TestSqliteDocumentDatabase)
#include "tst_sqlitedocumentdatabase.moc"
