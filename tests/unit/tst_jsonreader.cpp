/*
 * Tests the JSON decoding layer with two small records of its own, Item and Page, and the date and
 * URL rules beneath it. Decoding goes from the page into its list and on to each item's fields, so
 * an error's path can be checked at several depths. Date texts go straight to DateRules::parse,
 * while URL texts are decoded as single values and compared with Qt's strict parser. The table
 * rows hold the input and, except for URLs, the expected result.
 */
#include "DateRules.h"
#include "JsonReader.h"

#include <QtTest>

namespace {

// A record that uses the three ways of reading a field: required, optional and with a default.
struct Item
{
    qint64 id = 0;
    QString title;
    std::optional<QString> note;
    int count = 0;
    std::optional<QDateTime> when;

    static Item fromJson(const JsonObject &o)
    {
        Item i;
        // A required field throws when its key is missing or its value is null, which ends the
        // decoding of this item and of the page around it.
        i.id = o.required<qint64>(u"id");
        i.title = o.required<QString>(u"title");
        i.note = o.optional<QString>(u"note");
        // The default stands in for a missing key. It does not hide a wrong type: a count sent as
        // "3" still throws.
        i.count = o.orDefault<int>(u"count", 0);
        i.when = o.optional<QDateTime>(u"when");
        return i;
    }
};

// Wraps the items in a list under a key, which gives error paths such as items.Index 1.title.
struct Page
{
    QList<Item> items;
    static Page fromJson(const JsonObject &o) { return {o.required<QList<Item>>(u"items")}; }
};

} // namespace

class TestJsonReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesRecord();
    void failures_data();
    void failures();
    void topLevelValues();
    void dates_data();
    void dates();
    void datesIgnoreLocalZone();
    void urls_data();
    void urls();
};

void TestJsonReader::decodesRecord()
{
    // The first item has a null note, an unknown key and no count; the second fills in the
    // optional fields. Together they show that absent and null values are tolerated and that
    // unknown keys are ignored.
    const auto page = decodeJson<Page>(R"({"items":[{"id":7,"title":"A","note":null,"extra":true},
        {"id":8,"title":"B","count":3,"note":"n","when":"2024-05-01 18:30:05"}]})");
    QCOMPARE(page.items.size(), 2);
    QCOMPARE(page.items[0].id, 7);
    QVERIFY(!page.items[0].note);
    QCOMPARE(page.items[0].count, 0);
    QCOMPARE(page.items[1].count, 3);
    QCOMPARE(*page.items[1].note, QStringLiteral("n"));
    // The date text names no zone and must be read as UTC.
    QCOMPARE(*page.items[1].when, QDateTime(QDate(2024, 5, 1), QTime(18, 30, 5), Qt::UTC));
    // A whole number written with a fraction part is still a whole number.
    QCOMPARE(decodeJson<Item>(R"({"id":2.0,"title":"x"})").id, 2);
}

// The last columns depend on the kind. expectedType is filled for a wrong type or a null,
// missingKey for an absent key, and both stay empty for corrupted data. The kind is stored as an
// int so that it fits a plain column.
void TestJsonReader::failures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expectedType");
    QTest::addColumn<QString>("missingKey");
    using K = DecodingError::Kind;
    QTest::newRow("string for int") << QByteArray(R"({"items":[{"id":"7","title":"A"}]})")
                                    << int(K::TypeMismatch) << "items.Index 0.id"
                                    << "Int"
                                    << "";
    // 2.5 is a number, so the type is right and the value is what cannot be used: the kind is
    // DataCorrupted, whereas the text "7" is a TypeMismatch.
    QTest::newRow("fraction for int")
        << QByteArray(R"({"items":[{"id":2.5,"title":"A"}]})") << int(K::DataCorrupted) << "items.Index 0.id"
        << ""
        << "";
    // A null is reported at the field itself, in contrast to the absent title in the next row,
    // whose path ends at the item.
    QTest::newRow("null required") << QByteArray(R"({"items":[{"id":1,"title":"A"},{"id":2,"title":null}]})")
                                   << int(K::ValueNotFound) << "items.Index 1.title"
                                   << "String"
                                   << "";
    QTest::newRow("missing key") << QByteArray(R"({"items":[{"id":1,"title":"A"},{"id":2}]})")
                                 << int(K::KeyNotFound) << "items.Index 1"
                                 << ""
                                 << "title";
    QTest::newRow("wrong kind for default") << QByteArray(R"({"items":[{"id":1,"title":"A","count":"3"}]})")
                                            << int(K::TypeMismatch) << "items.Index 0.count"
                                            << "Int"
                                            << "";
    QTest::newRow("bool is not a number")
        << QByteArray(R"({"items":[{"id":true,"title":"A"}]})") << int(K::TypeMismatch) << "items.Index 0.id"
        << "Int"
        << "";
    // Elements of a list are required too: a null entry is an error, not a skipped or empty item.
    QTest::newRow("null list element")
        << QByteArray(R"({"items":[null]})") << int(K::ValueNotFound) << "items.Index 0"
        << "Dictionary<String, Any>"
        << "";
    QTest::newRow("list is object") << QByteArray(R"({"items":{}})") << int(K::TypeMismatch) << "items"
                                    << "Array<Any>"
                                    << "";
    // A text in the wrong format is corrupted data, while the number in the next row is a type
    // mismatch that names String, the JSON type a date is read from.
    QTest::newRow("bad date") << QByteArray(R"({"items":[{"id":1,"title":"A","when":"2024-05-01"}]})")
                              << int(K::DataCorrupted) << "items.Index 0.when"
                              << ""
                              << "";
    QTest::newRow("number date") << QByteArray(R"({"items":[{"id":1,"title":"A","when":1714588205}]})")
                                 << int(K::TypeMismatch) << "items.Index 0.when"
                                 << "String"
                                 << "";
    // A body that is not one complete JSON value has no position inside the document, so the path
    // is empty. The same holds for truncated, empty and doubled bodies below.
    QTest::newRow("not json") << QByteArray("<html>") << int(K::DataCorrupted) << ""
                              << ""
                              << "";
    QTest::newRow("truncated") << QByteArray(R"({"items":[{"id":1,)") << int(K::DataCorrupted) << ""
                               << ""
                               << "";
    QTest::newRow("empty") << QByteArray("") << int(K::DataCorrupted) << ""
                           << ""
                           << "";
    QTest::newRow("two values") << QByteArray("{},{}") << int(K::DataCorrupted) << ""
                                << ""
                                << "";
    // This is valid JSON, so the error is about its type and not about corruption, again with an
    // empty path.
    QTest::newRow("array at top") << QByteArray("[]") << int(K::TypeMismatch) << ""
                                  << "Dictionary<String, Any>"
                                  << "";
}

// Compares the parts of the error separately, so a wrong path is not masked by a right kind. The
// description has no fixed wording here but must not be empty.
void TestJsonReader::failures()
{
    QFETCH(QByteArray, body);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, expectedType);
    QFETCH(QString, missingKey);
    try {
        decodeJson<Page>(body);
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(e.pathString(), path);
        QCOMPARE(e.expectedType(), expectedType);
        QCOMPARE(e.missingKey(), missingKey);
        QVERIFY(!e.description().isEmpty());
    }
}

void TestJsonReader::topLevelValues()
{
    // With std::optional a top-level null means no value, with or without surrounding blanks. An
    // empty body is still an error, and so is null for a plain Item.
    QVERIFY(!decodeJson<std::optional<Item>>("null"));
    QVERIFY(!decodeJson<std::optional<Item>>(" null\n"));
    QCOMPARE(decodeJson<std::optional<Item>>(R"({"id":1,"title":"t"})")->title, QStringLiteral("t"));
    QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<std::optional<Item>>(""));
    QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<Item>("null"));
    // The top level may also be a plain text or a list, not just an object.
    QCOMPARE(decodeJson<QString>(R"("plain")"), QStringLiteral("plain"));
    QCOMPARE(decodeJson<QList<int>>("[1,2,3]"), QList<int>({1, 2, 3}));
    // "0042" must keep its zeros, which shows that text is not turned into a number on the way.
    QCOMPARE(decodeJson<QStringList>(R"(["0042","b"])"), QStringList({"0042", "b"}));
    QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<QStringList>(R"(["a",1])"));
    try {
        decodeJson<Item>(R"({"id":1,"title":"A","when":"yesterday"})");
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        // The date's own message, including the rejected text, must reach the caller unchanged.
        QCOMPARE(e.description(), QStringLiteral("Cannot parse date: yesterday"));
    }
}

void TestJsonReader::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: must fail
    // The same moment is written in several notations below, so a wrong offset or fraction shows
    // up as a shifted time.
    const QDateTime base(QDate(2024, 5, 1), QTime(18, 30, 5), Qt::UTC);
    QTest::newRow("fraction Z") << "2024-05-01T18:30:05.250Z" << base.addMSecs(250);
    // The digits are a decimal fraction: .5 is 500 milliseconds, not 5.
    QTest::newRow("fraction one digit") << "2024-05-01T18:30:05.5Z" << base.addMSecs(500);
    QTest::newRow("fraction offset") << "2024-05-01T20:30:05.000+02:00" << base;
    QTest::newRow("iso Z") << "2024-05-01T18:30:05Z" << base;
    // The offset is subtracted to reach UTC: 20:30:05 at +02:00 is 18:30:05.
    QTest::newRow("iso offset") << "2024-05-01T20:30:05+02:00" << base;
    // A negative offset is added instead: 16:00:05 plus 2:30 is 18:30:05.
    QTest::newRow("iso negative offset") << "2024-05-01T16:00:05-02:30" << base;
    QTest::newRow("plain utc") << "2024-05-01 18:30:05" << base;
    QTest::newRow("date only") << "2024-05-01" << QDateTime();
    QTest::newRow("slashes") << "2024/05/01 18:30:05" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    // The zone is mandatory with the T form and forbidden with the form that uses a blank, as the
    // "plain with zone" row shows.
    QTest::newRow("iso without zone") << "2024-05-01T18:30:05" << QDateTime();
    QTest::newRow("empty fraction") << "2024-05-01T18:30:05.Z" << QDateTime();
    QTest::newRow("plain with zone") << "2024-05-01 18:30:05Z" << QDateTime();
    QTest::newRow("bad month") << "2024-13-01 18:30:05" << QDateTime();
    // The calendar is checked as well as the digits: February 30 has to fail and must not roll
    // over into March.
    QTest::newRow("bad day") << "2024-02-30T18:30:05Z" << QDateTime();
    QTest::newRow("hour 24") << "2024-05-01 24:00:00" << QDateTime();
    QTest::newRow("trailing text") << "2024-05-01 18:30:05 UTC" << QDateTime();
}

void TestJsonReader::dates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto parsed = DateRules::parse(text);
    // An invalid expected value means that parsing must give nothing, so this one comparison
    // covers both outcomes.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

void TestJsonReader::datesIgnoreLocalZone()
{
    const QByteArray oldTz = qgetenv("TZ");
    // This zone is 5:30 ahead of UTC, so reading 18:30:05 as local time would give 13:00:05 UTC
    // and fail the check below.
    qputenv("TZ", "Asia/Kolkata");
    // Makes the C library pick up the changed TZ value.
    tzset();
    const auto parsed = DateRules::parse(u"2024-05-01 18:30:05");
    // TZ is written back before the checks, because a failing QVERIFY returns at once and would
    // leave the changed zone in force for later tests.
    qputenv("TZ", oldTz);
    tzset();
    QVERIFY(parsed);
    QCOMPARE(parsed->toSecsSinceEpoch(),
             QDateTime(QDate(2024, 5, 1), QTime(18, 30, 5), Qt::UTC).toSecsSinceEpoch());
}

// The rows hold no expected result, since urls() works it out from the strict parser. The text
// serves as row name too, so a failure shows which address caused it.
void TestJsonReader::urls_data()
{
    QTest::addColumn<QString>("text");
    // Plain web addresses take a quicker parse; every text must decode exactly as the strict
    // parser reads it, and fail where it fails.
    for (const char *text : {
             "https://img.example/thumbs/1/maxresdefault.jpg",
             "http://example.com",
             "https://example.com/search?q=metal&page=2",
             "https://example.com/p?x=1?y",
             "https://example.com?x=1",
             "https://example.com/p?",
             "https://example.com/",
             "https://example.com//twice",
             "https://example.com/a/b/c.jpg?size=2&v=(3)",
             "https://other.example/x",
             "https://Other.Example/x",
             "https://example.com/x",
             "https://example.com/(x)*;$!'+,~_-.",
             "https://example.com/./a/../b",
             "https://EXAMPLE.com/Path",
             "https://10.1.2.3/x",
             "http://1.2.3/x",
             "https://xn--bcher-kva.example/",
             "https://a..b/",
             "https://a(b).com/x",
             "https://a_b.example/x",
             "https://example.com=/x",
             "https://example.com.",
             "https://*/x",
             "https://-bad-.com/",
             "https:///path",
             "https://",
             "https://a.com/a b",
             "https://a.com/100%",
             "https://a.com/%41",
             "https://a.com/%zz",
             "https://a.com/x^y",
             "https://a.com/{x}|y",
             "https://a.com/\"q\"",
             "https://a.com/<b>",
             "https://a.com/x\\y",
             "https://a.com/tab\t",
             "https://user:pw@a.com/",
             "https://a.com:8080/",
             "https://a.com:99999/",
             "https://a.com:/",
             "https://[::1]/",
             "https://[::1/",
             "https://a.com/#frag",
             "https://a.com/#a#b",
             "https://b\u00fccher.example/",
             "https://a.com/\u00fc",
             "HTTPS://a.com/",
             "ftp://a.com/x",
             "/relative/path",
             "not a url",
             ":",
             "",
         })
        QTest::newRow(text) << QString::fromUtf8(text);
}

// The decoder and the strict parser must agree in both directions: what one reads the other must
// read with equal parts, and what one rejects the other must reject. An empty text counts as a
// failure.
void TestJsonReader::urls()
{
    QFETCH(QString, text);
    const QUrl strict(text, QUrl::StrictMode);
    // The array exists just to turn the text into a JSON value, and it is a named local so that
    // its element stays valid during the decode.
    const QJsonArray document{text};
    try {
        const QUrl url = decodeJsonValue<QUrl>(*document.constBegin(), JsonPath());
        QVERIFY2(!text.isEmpty() && strict.isValid(), "decoded a text the strict parser rejects");
        QCOMPARE(url, strict);
        // The encoded text and the query flag are compared on top of equality, so a difference in
        // escaping or a lost bare question mark, as in /p?, is noticed.
        QCOMPARE(url.toString(QUrl::FullyEncoded), strict.toString(QUrl::FullyEncoded));
        QCOMPARE(url.hasQuery(), strict.hasQuery());
        QCOMPARE(url.host(), strict.host());
    } catch (const DecodingError &e) {
        QVERIFY2(text.isEmpty() || !strict.isValid(), "failed on a text the strict parser reads");
        QCOMPARE(e.description(), QStringLiteral("Invalid URL string."));
    }
}

// Runs the tests without an application object.
QTEST_APPLESS_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
