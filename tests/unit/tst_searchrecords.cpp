/*
 * Checks how a search reply decodes into its records, and which labels and query values the search
 * options give. Small sample objects are put together into one valid reply, and helpers change a
 * single key of it, so a failing case has one known cause. Bad replies are table rows that pair
 * the JSON with the exact outcome text, made of the kind of error and the path to the key. Nothing
 * here touches the network.
 */
#include "DecodeOutcome.h"
#include "SearchOptions.h"
#include "SearchResponse.h"

#include <QTest>

namespace {

// The samples leave out the optional keys, and tests add those they need. They're shared by all
// tests, so change a copy and not the constants.
const QJsonObject kVideo{{"id", "vid001"}, {"title", "Episode 1"}};
// The negative score shows that votes may fall below zero.
const QJsonObject kTopic{
    {"id", 7}, {"title", "Heaviest riff?"}, {"uid", "u1"}, {"vote_score", -2}, {"comment_count", 3}};
const QJsonObject kBand{{"id", 3}, {"name", "Iron Fog"}, {"slug", "iron-fog"}, {"episode_count", 1}};

// Wraps one item in the envelope that both result lists share, with a total that matches.
QJsonObject section(const QJsonObject &item)
{
    return {{"results", QJsonArray{item}}, {"total", 1}};
}

QJsonObject reply()
{
    return {{"episodes", section(kVideo)}, {"vazavar_topics", section(kTopic)}, {"featured_band", kBand}};
}

// `reply()` with one key of a nested object changed (an undefined value removes it).
QJsonObject replyWith(const QString &outer, const QString &inner, const QJsonValue &value, bool inItem)
{
    // Reading a nested object out of a QJsonObject gives a copy, so each changed level has to be
    // written back into the one above it, or the change is lost.
    QJsonObject r = reply();
    QJsonObject o = r.value(outer).toObject();
    // With inItem the key belongs to the first result, otherwise to the section itself. For
    // "episodes" and "total" that is false; for "episodes" and "title" it's true.
    if (inItem) {
        QJsonArray results = o.value("results").toArray();
        results[0] = withKey(results.at(0).toObject(), inner, value);
        o["results"] = results;
    } else {
        o = withKey(o, inner, value);
    }
    r[outer] = o;
    return r;
}

} // namespace

class TestSearchRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesWholeReply();
    void emptyAndAbsent();
    void outcomes_data();
    void outcomes();
    void options();
};

void TestSearchRecords::decodesWholeReply()
{
    QJsonObject r = reply();
    // A total of 45 beside one result shows that the total is read from the reply and not counted
    // from the list.
    r["episodes"] =
        QJsonObject{{"results", QJsonArray{kVideo}}, {"total", 45}, {"page", 1}}; // extra key ignored
    QJsonObject topic = kTopic;
    topic["display_name"] = "Mara";
    topic["photo_url"] = "/a.jpg";
    // The date is kept as plain text, so a value that can't be parsed must not fail the decode.
    topic["created_at"] = "yesterday-ish, not a date";
    r["vazavar_topics"] = section(topic);
    // withKey returns a changed copy, so the calls nest and kBand stays as it was.
    r["featured_band"] = withKey(withKey(kBand, "genre", "Doom"), "hero_image", "/h.jpg");
    const auto decoded = decodeJson<SearchResponse>(jsonBytes(r));
    QCOMPARE(decoded.episodes.total, 45);
    QCOMPARE(decoded.episodes.results.size(), 1);
    QCOMPARE(decoded.episodes.results.first().id, "vid001");
    const SearchTopic &t = decoded.vazavarTopics.results.first();
    QCOMPARE(t.id, 7);
    QCOMPARE(t.uid, "u1");
    QCOMPARE(t.voteScore, -2);
    QCOMPARE(t.commentCount, 3);
    QCOMPARE(t.displayName, "Mara");
    QCOMPARE(t.photoUrl, "/a.jpg");
    QCOMPARE(t.createdAt, "yesterday-ish, not a date");
    QVERIFY(decoded.featuredBand);
    QCOMPARE(decoded.featuredBand->slug, "iron-fog");
    QCOMPARE(decoded.featuredBand->episodeCount, 1);
    QCOMPARE(decoded.featuredBand->genre, "Doom");
    QCOMPARE(decoded.featuredBand->heroImage, "/h.jpg");
}

void TestSearchRecords::emptyAndAbsent()
{
    // A band that is absent and one that is null must both decode as no band.
    for (const QByteArray &json :
         {QByteArray(R"({"episodes":{"results":[],"total":0},"vazavar_topics":{"results":[],"total":0}})"),
          QByteArray(R"({"episodes":{"results":[],"total":0},"vazavar_topics":{"results":[],"total":0},
                         "featured_band":null})")}) {
        const auto decoded = decodeJson<SearchResponse>(json);
        QVERIFY(decoded.episodes.results.isEmpty());
        QVERIFY(decoded.vazavarTopics.results.isEmpty());
        QVERIFY(!decoded.featuredBand);
    }
    // The required keys alone must do: the optional ones then come out empty, without an error.
    const auto bare = decodeJson<SearchResponse>(jsonBytes(reply()));
    const SearchTopic &t = bare.vazavarTopics.results.first();
    QVERIFY(!t.displayName && !t.photoUrl && !t.createdAt);
    QVERIFY(!bare.featuredBand->genre && !bare.featuredBand->heroImage);
}

void TestSearchRecords::outcomes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // Undefined differs from null: it takes the key away, giving "missing:", while null leaves the
    // key in place and gives "null:".
    const QJsonValue gone(QJsonValue::Undefined); // the key is removed
    QTest::newRow("whole reply") << jsonBytes(reply()) << "ok";
    // The fault is at the top of the document, so the path after the colon is empty.
    QTest::newRow("not an object") << QByteArray("[]") << "type:";
    // Both sections are required, unlike the band: leaving out the topics is an error even when
    // the episodes are whole.
    QTest::newRow("episodes only") << jsonBytes(QJsonObject{{"episodes", section(kVideo)}})
                                   << "missing:vazavar_topics";
    QTest::newRow("episodes null") << jsonBytes(withKey(reply(), "episodes", QJsonValue::Null))
                                   << "null:episodes";
    QTest::newRow("section without total")
        << jsonBytes(replyWith("episodes", "total", gone, false)) << "missing:episodes.total";
    QTest::newRow("results not an array")
        << jsonBytes(replyWith("vazavar_topics", "results", QJsonObject{}, false))
        << "type:vazavar_topics.results";
    // Items of a list appear in the path as "Index" and their position, here 0 as the section
    // holds one item.
    QTest::newRow("episode without title")
        << jsonBytes(replyWith("episodes", "title", gone, true)) << "missing:episodes.results.Index 0.title";
    QTest::newRow("topic without uid") << jsonBytes(replyWith("vazavar_topics", "uid", gone, true))
                                       << "missing:vazavar_topics.results.Index 0.uid";
    // A number sent as text isn't converted, even when it reads as one.
    QTest::newRow("topic score as text") << jsonBytes(replyWith("vazavar_topics", "vote_score", "3", true))
                                         << "type:vazavar_topics.results.Index 0.vote_score";
    QTest::newRow("topic without comment count")
        << jsonBytes(replyWith("vazavar_topics", "comment_count", gone, true))
        << "missing:vazavar_topics.results.Index 0.comment_count";
    // Optional means that a key may be absent. Once present with the wrong type, it fails the
    // whole reply and isn't skipped.
    QTest::newRow("optional key of the wrong kind")
        << jsonBytes(replyWith("vazavar_topics", "display_name", 5, true))
        << "type:vazavar_topics.results.Index 0.display_name";
    QTest::newRow("band without episode count")
        << jsonBytes(withKey(reply(), "featured_band", withKey(kBand, "episode_count", gone)))
        << "missing:featured_band.episode_count";
    QTest::newRow("band without slug")
        << jsonBytes(withKey(reply(), "featured_band", withKey(kBand, "slug", gone)))
        << "missing:featured_band.slug";
    // The same holds for the band as a whole: a text in its place is a type error, not a missing
    // band.
    QTest::newRow("band of the wrong kind")
        << jsonBytes(withKey(reply(), "featured_band", "Iron Fog")) << "type:featured_band";
    QTest::newRow("band genre of the wrong kind")
        << jsonBytes(withKey(reply(), "featured_band", withKey(kBand, "genre", true)))
        << "type:featured_band.genre";
}

void TestSearchRecords::outcomes()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // The full text is compared, so a right kind of error at the wrong key fails too.
    QCOMPARE(decodeOutcome<SearchResponse>(json), expected);
}

void TestSearchRecords::options()
{
    using namespace SearchOptions;
    QStringList labels, values;
    // Options without a query value are written as "-", so that a missing parameter shows up in
    // the comparison.
    for (SearchTab tab : allTabs()) {
        labels << label(tab);
        values << queryValue(tab).value_or("-");
    }
    for (SearchSort sort : allSorts()) {
        labels << label(sort);
        // Sorts and date ranges also have a raw value, joined on with a slash. The default sort
        // gives "-/relevant": no query value, but a raw one.
        values << queryValue(sort).value_or("-") + "/" + rawValue(sort);
    }
    for (SearchDateRange range : allDateRanges()) {
        labels << label(range);
        values << queryValue(range).value_or("-") + "/" + rawValue(range);
    }
    // The lists also fix the order in which the options are returned, so reordering or adding one
    // means changing both.
    QCOMPARE(labels, (QStringList{"All", "Episodes", "Vaza Var", "Relevant", "Newest", "Popular", "All Time",
                                  "Past Week", "Past Month", "Past Year"}));
    QCOMPARE(values, (QStringList{"-", "episodes", "vazavar", "-/relevant", "recent/recent",
                                  "popular/popular", "-/all", "week/week", "month/month", "year/year"}));
}

// No application object is created, as decoding and option lookups need no event loop.
QTEST_APPLESS_MAIN(TestSearchRecords)
#include "tst_searchrecords.moc"
