/*
 * Checks how JSON replies about bands are decoded into records, and how decoding fails. The
 * success tests feed literal JSON to decodeJson and compare the resulting fields, mostly to pin
 * down what absent and null keys turn into. The failure tests run from a table: failures_data
 * names a record, a broken document and the expected error, and failures looks up the decoder by
 * that name and compares the caught DecodingError. The tests share no changing state, so their
 * order does not matter.
 */
#include "BandAlbum.h"
#include "BandDetail.h"
#include "BandFollowResponse.h"
#include "BandRef.h"
#include "PaginatedResponse.h"

#include <QTest>
#include <functional>

namespace {

// Decoders by record name, so one table covers the failures of every band record.
const QHash<QString, std::function<void(const QByteArray &)>> &decoders()
{
    // The keys must match the record column of failures_data exactly. value() returns an empty
    // std::function for an unknown name, and calling that throws std::bad_function_call, which the
    // handler in failures does not catch. The lambdas drop the decoded record because the table is
    // used for failures alone.
    static const QHash<QString, std::function<void(const QByteArray &)>> table{
        {"Band", [](const QByteArray &b) { decodeJson<Band>(b); }},
        {"BandDetailResponse", [](const QByteArray &b) { decodeJson<BandDetailResponse>(b); }},
        {"BandEpisode", [](const QByteArray &b) { decodeJson<BandEpisode>(b); }},
        {"BandAlbumsResponse", [](const QByteArray &b) { decodeJson<BandAlbumsResponse>(b); }},
        {"BandFollowStatusResponse", [](const QByteArray &b) { decodeJson<BandFollowStatusResponse>(b); }},
        {"BandFollowResponse", [](const QByteArray &b) { decodeJson<BandFollowResponse>(b); }},
    };
    return table;
}

} // namespace

class TestBandRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void directoryItemDefaults();
    void bandPage();
    void bandPageDefaults();
    void episodeKeysAreReadExactly();
    void albums();
    void followReplies();
    void bandRefIdentity();
    void failures_data();
    void failures();
    void badItemFailsTheDirectoryPage();
};

void TestBandRecords::directoryItemDefaults()
{
    // The first item leaves the optional keys out and the second sends id and episode_count as
    // null, so together they show that absent and null both end as 0.
    const auto page = decodeJson<PaginatedResponse<Band>>(
        R"({"bands":[{"name":"A","slug":"a"},{"id":null,"name":"B","slug":"b","episode_count":null,
            "genre":"Doom","hero_image":"/h.jpg","bio_preview":"p","era":"1980s","follower_count":4}]})");
    QCOMPARE(page.items.size(), 2);
    const Band &a = page.items.at(0);
    QCOMPARE(a.id, 0);
    QCOMPARE(a.episodeCount, 0);
    QCOMPARE(a.followerCount, 0);
    // An absent text has to be unset, not merely empty.
    QVERIFY(!a.genre && !a.era && !a.heroImage && !a.bioPreview);
    const Band &b = page.items.at(1);
    QCOMPARE(b.id, 0);
    QCOMPARE(b.genre, "Doom");
    QCOMPARE(b.era, "1980s");
    QCOMPARE(b.heroImage, "/h.jpg");
    QCOMPARE(b.bioPreview, "p");
    QCOMPARE(b.followerCount, 4);
}

void TestBandRecords::bandPage()
{
    // The reply wraps the band in a "band" key, so the wrapper is decoded and its member taken.
    // The episode mixes publishedAt and viewCount with total_like_count because these are the
    // exact spellings read. The "unknown" key shows that extra keys are skipped, nested content
    // included.
    const BandDetail b = decodeJson<BandDetailResponse>(R"({"band":{"id":9,"name":"A","slug":"a","bio":"long",
        "stats":{"total_views":100,"total_fires":7,"total_comments":2,"first_episode":"2019-03-01 00:00:00"},
        "episodes":[{"id":"v1","title":"E1","publishedAt":"2019-03-01","viewCount":5,"total_like_count":6}],
        "related_bands":[{"name":"R","slug":"r"}],
        "vazavar_topics":[{"id":3,"title":"T","comment_count":4,"vote_score":-2,"created_at":"x"}],
        "is_following":true,"unknown":{"deep":[null]}}})")
                             .band;
    QCOMPARE(b.id, 9);
    QCOMPARE(b.bio, "long");
    QCOMPARE(b.stats->totalViews, 100);
    QCOMPARE(b.stats->firstEpisode, "2019-03-01 00:00:00");
    // The stats above name no latest episode and still decode, whereas a missing total_views is an
    // error, as the "empty stats" row shows.
    QVERIFY(!b.stats->latestEpisode);
    QCOMPARE(b.episodes.size(), 1);
    QCOMPARE(b.episodes.at(0).publishedAt, "2019-03-01");
    QCOMPARE(b.episodes.at(0).viewCount, 5);
    QCOMPARE(b.episodes.at(0).totalLikeCount, 6);
    QCOMPARE(b.relatedBands.at(0).slug, "r");
    // A vote score can be negative, so the field needs a signed type.
    QCOMPARE(b.vazavarTopics.at(0).voteScore, -2);
    QCOMPARE(b.vazavarTopics.at(0).createdAt, "x");
    QVERIFY(b.isFollowing);
}

void TestBandRecords::bandPageDefaults()
{
    // stats and episodes are null, while the related bands, the topics and is_following are
    // absent. Both forms must give an unset, empty or false value instead of an error.
    const BandDetail b = decodeJson<BandDetailResponse>(
                             R"({"band":{"id":1,"name":"A","slug":"a","stats":null,"episodes":null}})")
                             .band;
    QVERIFY(!b.stats);
    QVERIFY(b.episodes.isEmpty() && b.relatedBands.isEmpty() && b.vazavarTopics.isEmpty());
    QVERIFY(!b.isFollowing);
    QCOMPARE(b.followerCount, 0);
}

void TestBandRecords::episodeKeysAreReadExactly()
{
    // Both counts use the spelling that is not read: view_count for viewCount, and totalLikeCount
    // for total_like_count. They stay 0 instead of becoming 5 and 6, and the wrong keys raise no
    // error.
    const auto e = decodeJson<BandEpisode>(R"({"id":"v","title":"t","view_count":5,"totalLikeCount":6})");
    QCOMPARE(e.viewCount, 0);
    QCOMPARE(e.totalLikeCount, 0);
    QVERIFY(!e.slug && !e.thumbnail && !e.publishedAt);
}

void TestBandRecords::albums()
{
    // Decoding into an optional makes a bare null document a valid answer; the last check of this
    // test gets an empty optional from one.
    const auto r = decodeJson<std::optional<BandAlbumsResponse>>(
        R"({"albums":[{"id":1,"title":"First","spotify_url":"s"},{"id":2,"title":"Second","year":1999,
            "cover_url":"c","apple_music_url":"a","youtube_music_url":"y","pandora_url":"p"}]})");
    QCOMPARE(r->albums.size(), 2);
    // A missing year becomes 0, not an unset value, so 0 stands for "no year given".
    QCOMPARE(r->albums.at(0).year, 0);
    QCOMPARE(r->albums.at(0).spotifyUrl, "s");
    QVERIFY(!r->albums.at(0).coverUrl);
    QCOMPARE(r->albums.at(1).year, 1999);
    QCOMPARE(r->albums.at(1).pandoraUrl, "p");
    // An empty list is valid, but leaving out the albums key is an error; see the "no albums" row.
    QVERIFY(decodeJson<BandAlbumsResponse>(R"({"albums":[]})").albums.isEmpty());
    QVERIFY(!decodeJson<std::optional<BandAlbumsResponse>>("null"));
}

void TestBandRecords::followReplies()
{
    const auto s = decodeJson<BandFollowStatusResponse>(R"({"following":true,"follower_count":12})");
    QVERIFY(s.following);
    QCOMPARE(s.followerCount, 12);
    // ok being false is still a successful decode: the refusal is data for the caller, not a
    // DecodingError.
    const auto r = decodeJson<BandFollowResponse>(R"({"ok":false,"following":false,"follower_count":11})");
    QVERIFY(!r.ok && !r.following);
    QCOMPARE(r.followerCount, 11);
}

void TestBandRecords::bandRefIdentity()
{
    const BandRef a{"iron-fog", "Iron Fog"};
    const BandRef b{"iron-fog", "IRON FOG"};
    // The id ignores the difference in name, but equality does not: a and b share an id and are
    // still unequal values.
    QCOMPARE(a.id(), b.id());
    QVERIFY(a != b);
    QCOMPARE(a, (BandRef{"iron-fog", "Iron Fog"}));
    // Equal refs must hash alike, or a QSet could hold the same ref twice.
    QCOMPARE(qHash(a), qHash(BandRef{"iron-fog", "Iron Fog"}));
    // Three refs go in, with a listed twice. The repeat is dropped and b stays because its name
    // differs, which leaves 2.
    QCOMPARE(QSet<BandRef>({a, b, a}).size(), 2);
}

// The path is the dotted route to the fault. For an absent key it ends at the object that should
// hold the key, and missingKey names it; for a null or wrongly typed value it ends at the key
// itself, and missingKey is empty.
void TestBandRecords::failures_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("missingKey");
    QTest::newRow("item without name") << "Band" << QByteArray(R"({"slug":"a"})") << ""
                                       << "name";
    QTest::newRow("item with null slug") << "Band" << QByteArray(R"({"name":"A","slug":null})") << "slug"
                                         << "";
    QTest::newRow("count as text") << "Band" << QByteArray(R"({"name":"A","slug":"a","episode_count":"3"})")
                                   << "episode_count"
                                   << "";
    // A directory item may omit its id or send null, but a number in quotes is not converted.
    QTest::newRow("id as text") << "Band" << QByteArray(R"({"id":"3","name":"A","slug":"a"})") << "id"
                                << "";
    // A band page requires the id that a directory item may leave out.
    QTest::newRow("page without id") << "BandDetailResponse"
                                     << QByteArray(R"({"band":{"name":"A","slug":"a"}})") << "band"
                                     << "id";
    // Null stats are accepted, but a stats object that is present must have its required keys.
    QTest::newRow("empty stats") << "BandDetailResponse"
                                 << QByteArray(R"({"band":{"id":1,"name":"A","slug":"a","stats":{}}})")
                                 << "band.stats"
                                 << "total_views";
    // Both episodes lack a title; the error names the first one, at index 0.
    QTest::newRow("episode without title")
        << "BandDetailResponse"
        << QByteArray(R"({"band":{"id":1,"name":"A","slug":"a","episodes":[{"id":"v"},{"id":"w"}]}})")
        << "band.episodes.Index 0"
        << "title";
    QTest::newRow("following as number")
        << "BandDetailResponse" << QByteArray(R"({"band":{"id":1,"name":"A","slug":"a","is_following":1}})")
        << "band.is_following"
        << "";
    QTest::newRow("null band") << "BandDetailResponse" << QByteArray(R"({"band":null})") << "band"
                               << "";
    QTest::newRow("episode without id") << "BandEpisode" << QByteArray(R"({"title":"t"})") << ""
                                        << "id";
    // Positions count from 0, so the second album is "Index 1".
    QTest::newRow("album without title")
        << "BandAlbumsResponse" << QByteArray(R"({"albums":[{"id":1,"title":"a"},{"id":2}]})")
        << "albums.Index 1"
        << "title";
    QTest::newRow("no albums") << "BandAlbumsResponse" << QByteArray("{}") << ""
                               << "albums";
    QTest::newRow("status without count")
        << "BandFollowStatusResponse" << QByteArray(R"({"following":true})") << ""
        << "follower_count";
    QTest::newRow("follow without ok")
        << "BandFollowResponse" << QByteArray(R"({"following":true,"follower_count":1})") << ""
        << "ok";
}

void TestBandRecords::failures()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(QString, path);
    QFETCH(QString, missingKey);
    try {
        decoders().value(record)(json);
        // Reached when the broken document decoded without an error.
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        QCOMPARE(e.pathString(), path);
        QCOMPARE(e.missingKey(), missingKey);
    }
}

// One item without a slug fails the whole page instead of being dropped from it. The error does
// not name the slug: it says that no collection key was found, although "bands" is there. Only the
// start of the text is compared, so what follows it may change.
void TestBandRecords::badItemFailsTheDirectoryPage()
{
    try {
        decodeJson<PaginatedResponse<Band>>(R"({"bands":[{"name":"A","slug":"a"},{"name":"B"}],"total":2})");
        QFAIL("decoded");
    } catch (const DecodingError &e) {
        QCOMPARE(e.kind(), DecodingError::Kind::DataCorrupted);
        QVERIFY(e.description().startsWith("No known collection key found."));
    }
}

QTEST_GUILESS_MAIN(TestBandRecords)
#include "tst_bandrecords.moc"
