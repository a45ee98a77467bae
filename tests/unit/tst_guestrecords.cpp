/*
 * Decodes small JSON texts into guest records and checks the resulting fields, or the
 * DecodingError that is thrown. The texts cover a list entry, a guest page with episodes and
 * co-guests, a paginated list and a map of guest lists. Qt Test runs a test once per row of the
 * _data function of the same name. Where a failure is expected, QFAIL right after the decode turns
 * an unexpected success into a test failure.
 */
#include "Guest.h"
#include "GuestDetail.h"
#include "PaginatedResponse.h"

#include <QTest>

class TestGuestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dogFlag_data();
    void dogFlag();
    void listItem();
    void guestPage();
    void guestPageDefaults();
    void failures_data();
    void failures();
    void badItemFailsTheGuestList();
    void guestMap();
};

// A whole number counts as true unless it is 0, so 7 and -1 are both true, while null or a missing
// key gives false. Text, a fraction and a list are errors rather than false.
void TestGuestRecords::dogFlag_data()
{
    QTest::addColumn<QByteArray>("value"); // empty: key missing
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("fails");
    QTest::newRow("1") << QByteArray("1") << true << false;
    QTest::newRow("7") << QByteArray("7") << true << false;
    QTest::newRow("0") << QByteArray("0") << false << false;
    QTest::newRow("-1") << QByteArray("-1") << true << false;
    QTest::newRow("true") << QByteArray("true") << true << false;
    QTest::newRow("false") << QByteArray("false") << false << false;
    QTest::newRow("null") << QByteArray("null") << false << false;
    QTest::newRow("missing") << QByteArray() << false << false;
    // The quotes belong to the value, so the JSON holds the text "1" and not the number.
    QTest::newRow("text") << QByteArray(R"("1")") << false << true;
    QTest::newRow("fraction") << QByteArray("0.5") << false << true;
    QTest::newRow("list") << QByteArray("[1]") << false << true;
}

void TestGuestRecords::dogFlag()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, expected);
    QFETCH(bool, fails);
    // The value is pasted in as raw JSON: 7 ends the object with "is_dog":7, while an empty value
    // leaves the key out altogether.
    const QByteArray fields =
        R"("id":1,"name":"N","slug":"n")" + (value.isEmpty() ? "" : ",\"is_dog\":" + value);
    try {
        const Guest g = decodeJson<Guest>("{" + fields + "}");
        const GuestDetail d = decodeJson<GuestDetail>("{" + fields + "}");
        QVERIFY(!fails);
        QCOMPARE(g.isDog, expected);
        QCOMPARE(d.isDog, expected);
    } catch (const DecodingError &e) {
        QVERIFY2(fails, qPrintable(e.description()));
        QCOMPARE(e.kind(), DecodingError::Kind::TypeMismatch);
        QCOMPARE(e.expectedType(), "Bool");
        QCOMPARE(e.pathString(), "is_dog");
    }
}

void TestGuestRecords::listItem()
{
    // The null count must come out as 0, and linkedUid stands beside linked_uid to show that the
    // camel-case key does not override it.
    const Guest g = decodeJson<Guest>(R"({"id":4,"name":"N","slug":"n","episode_count":null,"bio_preview":"b",
        "linked_uid":"u","avatar_image":"/a.jpg","linked_photo_url":"https://x/p.jpg","linkedUid":"ignored"})");
    QCOMPARE(g.id, 4);
    QCOMPARE(g.episodeCount, 0);
    QCOMPARE(g.bioPreview, "b");
    QCOMPARE(g.linkedUid, "u");
    QCOMPARE(g.avatarImage, "/a.jpg");
    QCOMPARE(g.linkedPhotoUrl, "https://x/p.jpg");
}

void TestGuestRecords::guestPage()
{
    // g is a value of its own taken from the temporary response, so it outlives that response.
    const GuestDetail g = decodeJson<GuestDetailResponse>(R"({"guest":{"id":2,"name":"N","slug":"n","bio":"b",
        "episode_count":3,"linked_handle":"h","episodes":[{"id":"v","title":"E","viewCount":9}],
        "co_guests":[{"name":"C","slug":"c","episode_count":5},{"name":"D","slug":"d"}]}})")
                              .guest;
    QCOMPARE(g.episodeCount, 3);
    QCOMPARE(g.linkedHandle, "h");
    QCOMPARE(g.episodes.at(0).viewCount, 9);
    QCOMPARE(g.coGuests.size(), 2);
    QCOMPARE(g.coGuests.at(0).episodeCount, 5);
    QCOMPARE(g.coGuests.at(1).episodeCount, 0);
}

void TestGuestRecords::guestPageDefaults()
{
    // A missing list and a null list must give the same empty result: episodes is absent here and
    // co_guests is null.
    const GuestDetail g =
        decodeJson<GuestDetailResponse>(R"({"guest":{"id":2,"name":"N","slug":"n","co_guests":null}})").guest;
    QVERIFY(g.episodes.isEmpty() && g.coGuests.isEmpty());
    QVERIFY(!g.bio && !g.avatarImage && !g.linkedUid && !g.linkedPhotoUrl && !g.linkedHandle);
}

// A missing key is reported at the object that lacks it, with the key's name apart: without id the
// path is guest and missingKey is id. A null or wrongly typed value is reported at its own path,
// such as guest.episode_count, and missingKey stays empty.
void TestGuestRecords::failures_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("missingKey");
    QTest::newRow("no guest") << QByteArray("{}") << ""
                              << "guest";
    QTest::newRow("null guest") << QByteArray(R"({"guest":null})") << "guest"
                                << "";
    QTest::newRow("no id") << QByteArray(R"({"guest":{"name":"N","slug":"n"}})") << "guest"
                           << "id";
    QTest::newRow("count as text") << QByteArray(
                                          R"({"guest":{"id":1,"name":"N","slug":"n","episode_count":"2"}})")
                                   << "guest.episode_count"
                                   << "";
    QTest::newRow("episode without title")
        << QByteArray(R"({"guest":{"id":1,"name":"N","slug":"n","episodes":[{"id":"v"}]}})")
        << "guest.episodes.Index 0"
        << "title";
    QTest::newRow("co-guest without slug")
        << QByteArray(R"({"guest":{"id":1,"name":"N","slug":"n","co_guests":[{"name":"C"}]}})")
        << "guest.co_guests.Index 0"
        << "slug";
}

void TestGuestRecords::failures()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, path);
    QFETCH(QString, missingKey);
    try {
        decodeJson<GuestDetailResponse>(json);
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        QCOMPARE(e.pathString(), path);
        QCOMPARE(e.missingKey(), missingKey);
    }
}

void TestGuestRecords::badItemFailsTheGuestList()
{
    // This list differs from the failing one below by the second guest, so the later error must
    // come from that guest's missing id.
    const auto ok = decodeJson<PaginatedResponse<Guest>>(R"({"guests":[{"id":1,"name":"N","slug":"n"}]})");
    QCOMPARE(ok.items.size(), 1);
    try {
        decodeJson<PaginatedResponse<Guest>>(
            R"({"guests":[{"id":1,"name":"N","slug":"n"},{"name":"M","slug":"m"}]})");
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        // The bad guest surfaces as a failure to find the collection, not as a missing id. Just
        // the start of the text is compared, which leaves the rest free to change.
        QVERIFY(e.description().startsWith("No known collection key found."));
    }
}

void TestGuestRecords::guestMap()
{
    const auto map =
        decodeJson<GuestMap>(R"({"v1":[{"name":"A","slug":"a"},{"name":"B","slug":"b"}],"v2":[]})");
    QCOMPARE(map.value("v1").size(), 2);
    QCOMPARE(map.value("v1").at(1).slug, "b");
    // contains is checked as well, so that a dropped key cannot pass for an empty list.
    QVERIFY(map.contains("v2") && map.value("v2").isEmpty());
    try {
        decodeJson<GuestMap>(R"({"v1":[{"name":"A"}]})");
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        QCOMPARE(e.pathString(), "v1.Index 0");
        QCOMPARE(e.missingKey(), "slug");
    }
}

// The generated main creates a QCoreApplication without a GUI. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestGuestRecords)
#include "tst_guestrecords.moc"
