/*
 * Decodes JSON text into Video through decodeJson and checks both the resulting fields and the
 * DecodingError thrown for bad input. Some slots work on fixed input, while the others run once
 * per row of the table filled by the slot of the same name ending in _data. Rows for status and
 * bands hold just one value, which the slot splices into a minimal document; failure rows hold a
 * whole document. No slot leaves state behind for another.
 */
#include "Video.h"

#include <QTest>

class TestVideo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void minimalRecordLeavesEverythingAbsent();
    void fullRecord();
    void keysAreReadExactly();
    void status_data();
    void status();
    void bands_data();
    void bands();
    void failures_data();
    void failures();
    void oneBadEpisodeFailsTheList();
};

void TestVideo::minimalRecordLeavesEverythingAbsent()
{
    // With just the two required keys given, decoding must succeed and leave the optional fields
    // unset.
    const Video v = decodeJson<Video>(R"({"id":"abc","title":"Live"})");
    QCOMPARE(v.id, "abc");
    QCOMPARE(v.title, "Live");
    QVERIFY(!v.description && !v.thumbnailURL && !v.publishedAt);
    QVERIFY(!v.viewCount && !v.likeCount && !v.siteLikeCount && !v.status);
    QVERIFY(!v.bands);
}

void TestVideo::fullRecord()
{
    // The unknown key extra must be ignored, nested value included. Two fields are filled from
    // keys spelled differently: thumbnail goes to thumbnailURL and site_like_count to
    // siteLikeCount.
    const Video v = decodeJson<Video>(R"({"id":"abc","title":"Live","description":"d",
        "thumbnail":"/uploads/t.jpg","publishedAt":"2025-01-05 10:20:30","viewCount":12,
        "likeCount":3,"site_like_count":4,"status":"removed",
        "bands":[{"slug":"iron-fog","name":"Iron Fog"}],"extra":{"x":[1]}})");
    QCOMPARE(v.description, "d");
    QCOMPARE(v.thumbnailURL, QUrl("/uploads/t.jpg"));
    QVERIFY(v.thumbnailURL->isRelative());
    // The text carries no zone and must be read as UTC; read as local time it would give another
    // instant on a machine with an offset.
    QCOMPARE(v.publishedAt, QDateTime(QDate(2025, 1, 5), QTime(10, 20, 30), Qt::UTC));
    QCOMPARE(v.viewCount, 12);
    QCOMPARE(v.likeCount, 3);
    QCOMPARE(v.siteLikeCount, 4);
    QCOMPARE(v.status, VideoStatus::removed);
    QCOMPARE(v.bands->size(), 1);
    QCOMPARE(v.bands->first(), (BandRef{"iron-fog", "Iron Fog"}));
}

void TestVideo::keysAreReadExactly()
{
    // The three optional keys are near misses of the ones the decoder reads, so their fields stay
    // unset. Reading view_count as viewCount would also meet text where a number is required,
    // which is a type mismatch.
    const Video v = decodeJson<Video>(
        R"({"id":"a","title":"t","siteLikeCount":4,"published_at":"2025-01-05","view_count":"9"})");
    QVERIFY(!v.siteLikeCount);
    QVERIFY(!v.publishedAt);
    QVERIFY(!v.viewCount);
}

void TestVideo::status_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<std::optional<VideoStatus>>("expected");
    QTest::newRow("active") << QByteArray(R"("active")") << std::optional(VideoStatus::active);
    QTest::newRow("hidden") << QByteArray(R"("hidden")") << std::optional(VideoStatus::hidden);
    // Matching is case-sensitive, and text that names no known status becomes unknown instead of
    // an error. JSON null differs: it leaves the field unset.
    QTest::newRow("capitalised") << QByteArray(R"("Active")") << std::optional(VideoStatus::unknown);
    QTest::newRow("other text") << QByteArray(R"("archived")") << std::optional(VideoStatus::unknown);
    QTest::newRow("empty text") << QByteArray(R"("")") << std::optional(VideoStatus::unknown);
    QTest::newRow("null") << QByteArray("null") << std::optional<VideoStatus>();
}

void TestVideo::status()
{
    QFETCH(QByteArray, value);
    QFETCH(std::optional<VideoStatus>, expected);
    const Video v = decodeJson<Video>(R"({"id":"a","title":"t","status":)" + value + "}");
    QCOMPARE(v.status, expected);
    // Converting to text and back must give the same value, for unknown too. The null row has no
    // value to convert.
    if (expected)
        QCOMPARE(videoStatusFromText(videoStatusText(*expected)), *expected);
}

void TestVideo::bands_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("count"); // -1: absent
    QTest::newRow("empty list") << QByteArray("[]") << 0;
    QTest::newRow("null") << QByteArray("null") << -1;
    QTest::newRow("two") << QByteArray(R"([{"slug":"a","name":"A"},{"slug":"b","name":"B","x":1}])") << 2;
}

void TestVideo::bands()
{
    QFETCH(QByteArray, value);
    QFETCH(int, count);
    const Video v = decodeJson<Video>(R"({"id":"a","title":"t","bands":)" + value + "}");
    // An empty list must stay distinct from an absent one: [] gives 0, while null gives -1.
    QCOMPARE(v.bands ? int(v.bands->size()) : -1, count);
}

void TestVideo::failures_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text"); // a part of the description, when it matters
    using K = DecodingError::Kind;
    // A missing key is reported at the object that lacks it, so the path is empty here and the
    // key's name is looked for in the description.
    QTest::newRow("no id") << QByteArray(R"({"title":"t"})") << int(K::KeyNotFound) << ""
                           << "\"id\"";
    QTest::newRow("null title") << QByteArray(R"({"id":"a","title":null})") << int(K::ValueNotFound)
                                << "title"
                                << "";
    QTest::newRow("numeric id") << QByteArray(R"({"id":7,"title":"t"})") << int(K::TypeMismatch) << "id"
                                << "";
    QTest::newRow("count as text") << QByteArray(R"({"id":"a","title":"t","viewCount":"12"})")
                                   << int(K::TypeMismatch) << "viewCount"
                                   << "";
    QTest::newRow("status as number")
        << QByteArray(R"({"id":"a","title":"t","status":1})") << int(K::TypeMismatch) << "status"
        << "";
    // A thumbnail that is present but unusable fails the whole decode, although the field is
    // optional.
    QTest::newRow("empty thumbnail") << QByteArray(R"({"id":"a","title":"t","thumbnail":""})")
                                     << int(K::DataCorrupted) << "thumbnail"
                                     << "";
    QTest::newRow("unreadable thumbnail") << QByteArray(R"({"id":"a","title":"t","thumbnail":"http://[bad"})")
                                          << int(K::DataCorrupted) << "thumbnail"
                                          << "";
    QTest::newRow("bad date") << QByteArray(R"({"id":"a","title":"t","publishedAt":"yesterday"})")
                              << int(K::DataCorrupted) << "publishedAt"
                              << "Cannot parse date: yesterday";
    QTest::newRow("band without name") << QByteArray(R"({"id":"a","title":"t","bands":[{"slug":"x"}]})")
                                       << int(K::KeyNotFound) << "bands.Index 0"
                                       << "\"name\"";
    QTest::newRow("bands not a list")
        << QByteArray(R"({"id":"a","title":"t","bands":{}})") << int(K::TypeMismatch) << "bands"
        << "";
}

void TestVideo::failures()
{
    QFETCH(QByteArray, json);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, text);
    try {
        decodeJson<Video>(json);
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(e.pathString(), path);
        // Every string contains the empty one, so rows with an empty text check just kind and
        // path.
        QVERIFY2(e.description().contains(text), qPrintable(e.description()));
    }
}

void TestVideo::oneBadEpisodeFailsTheList()
{
    QByteArray json = "[";
    // Element 13, counted from zero, is the only one without a title, so a single bad entry among
    // 20 must fail the list.
    for (int i = 0; i < 20; ++i)
        json += (i ? "," : "") + QByteArray(i == 13 ? R"({"id":"x"})" : R"({"id":"x","title":"t"})");
    json += "]";
    try {
        decodeJson<QList<Video>>(json);
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        QCOMPARE(e.pathString(), "Index 13");
        QCOMPARE(e.missingKey(), "title");
    }
}

QTEST_GUILESS_MAIN(TestVideo)
#include "tst_video.moc"
