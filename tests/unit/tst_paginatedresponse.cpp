/*
 * Checks the generic page envelope, which finds its list under one of several known keys, and the
 * BandMap record. The envelope tries the known keys in a fixed order and takes the first whose
 * list decodes. A list that fails is passed over, while a wrong type in a paging field is thrown
 * at once with its path. The tables give JSON and either the item names expected or the full error
 * text.
 */
#include "BandRef.h"
#include "PaginatedResponse.h"

#include <QTest>

namespace {

// A small item record of its own, so the envelope is tested apart from the band records.
struct Item
{
    QString name;
    // An item without a text name throws, which is how the rows below make a whole list
    // undecodable.
    static Item fromJson(const JsonObject &o) { return {o.required<QString>(u"name")}; }
};

// Compared in full, so a change to the known keys or to their order in the message must be
// repeated here.
const QString kNoKey =
    QStringLiteral("No known collection key found. Expected one of: videos, topics, photos, "
                   "messages, comments, notifications, conversations, bands, guests, items");

} // namespace

class TestPaginatedResponse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageFigures();
    void firstDecodableKeyWins_data();
    void firstDecodableKeyWins();
    void failures_data();
    void failures();
    void bandMap();
};

// The paging figures come from the reply: total is 120 although two items were sent. An absent
// has_more and a null page both stay empty.
void TestPaginatedResponse::pageFigures()
{
    const auto r = decodeJson<PaginatedResponse<Item>>(
        R"({"bands":[{"name":"a"},{"name":"b"}],"total":120,"page":1,"pages":5})");
    QCOMPARE(r.items.size(), 2);
    QCOMPARE(r.items.at(1).name, "b");
    QCOMPARE(r.total, 120);
    QCOMPARE(r.page, 1);
    QCOMPARE(r.pages, 5);
    QVERIFY(!r.hasMore);

    const auto withMore = decodeJson<PaginatedResponse<Item>>(R"({"items":[],"has_more":true,"page":null})");
    QCOMPARE(withMore.hasMore, true);
    QVERIFY(!withMore.page);
}

// In each row the chosen key is the earliest in the no-key text above that holds a decodable list.
void TestPaginatedResponse::firstDecodableKeyWins_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("names");
    // An empty list does decode, so "videos" wins and the item under "bands" is not used.
    QTest::newRow("earlier empty list wins")
        << QByteArray(R"({"videos":[],"bands":[{"name":"a"}]})") << QStringList();
    QTest::newRow("null key passed over")
        << QByteArray(R"({"videos":null,"bands":[{"name":"a"}]})") << QStringList{"a"};
    // The name 1 is not text, so the "topics" list fails as a whole and the search moves on to
    // "guests" without an error.
    QTest::newRow("bad list passed over")
        << QByteArray(R"({"topics":[{"name":1}],"guests":[{"name":"g"}]})") << QStringList{"g"};
    QTest::newRow("object under key passed over")
        << QByteArray(R"({"photos":{"name":"x"},"items":[{"name":"i"}]})") << QStringList{"i"};
}

void TestPaginatedResponse::firstDecodableKeyWins()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, names);
    QStringList got;
    for (const Item &item : decodeJson<PaginatedResponse<Item>>(json).items)
        got << item.name;
    QCOMPARE(got, names);
}

// A failed list is not reported for itself. In the first row {} has no name, "bands" is passed
// over, no key is left, and the no-key text comes out instead of the missing name.
void TestPaginatedResponse::failures_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("description");
    // The no-key error stands at the reply object itself, so its text names no path.
    QTest::newRow("bad item, no other key") << QByteArray(R"({"bands":[{"name":"a"},{}]})") << kNoKey;
    QTest::newRow("unknown key only") << QByteArray(R"({"data":[{"name":"a"}]})") << kNoKey;
    // The list here is valid, so the error can only come from the paging field, which must not be
    // skipped like a bad list.
    QTest::newRow("page as text") << QByteArray(R"({"page":"2","bands":[]})")
                                  << "Expected to decode Int but found a string instead. (at page)";
    QTest::newRow("has_more as number") << QByteArray(R"({"has_more":1,"bands":[]})")
                                        << "Expected to decode Bool but found number instead. (at has_more)";
}

void TestPaginatedResponse::failures()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, description);
    try {
        decodeJson<PaginatedResponse<Item>>(json);
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        QCOMPARE(e.description(), description);
    }
}

// A BandMap is an object whose own keys become the map's keys. One bad entry fails the whole map.
void TestPaginatedResponse::bandMap()
{
    const auto map = decodeJson<BandMap>(R"({"v1":{"name":"A","slug":"a"},"v2":{"name":"B","slug":"b"}})");
    QCOMPARE(map.size(), 2);
    QCOMPARE(map.value("v2").slug, "b");
    try {
        decodeJson<BandMap>(R"({"v1":{"name":"A","slug":"a"},"v2":{"name":"B"}})");
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        // The path stops at the entry that lacks the key; the key itself is reported apart, by
        // missingKey().
        QCOMPARE(e.pathString(), "v2");
        QCOMPARE(e.missingKey(), "slug");
    }
}

QTEST_GUILESS_MAIN(TestPaginatedResponse)
#include "tst_paginatedresponse.moc"
