/*
 * Checks how the replies behind the home sections are decoded: episodes, trending, topics, photos
 * and the activity feed. Two tests decode full and sparse replies directly and compare fields. The
 * third is driven by a table: a row names a record, decoderFor turns the name into a decoding
 * function, and the returned outcome text is compared with the expected one, so failures need no
 * try block there.
 */
#include "DecodeOutcome.h"
#include "HomeFeedResponses.h"

#include <QTest>

namespace {

// Maps the record column of the table to a decoder. An unknown name gives a default-constructed
// DecodeCheck instead of an error, so a new record needs its entry here before a row may use it.
DecodeCheck decoderFor(const QString &record)
{
    // Built on the first call and shared by later rows.
    static const QHash<QString, DecodeCheck> decoders{
        {"episodes", decodeOutcome<EpisodesHomeFullResponse>}, {"trending", decodeOutcome<TrendingResponse>},
        {"topics", decodeOutcome<TopicsHomeResponse>},         {"photos", decodeOutcome<PhotosHomeResponse>},
        {"feed", decodeOutcome<ActivityFeedResponse>},
    };
    return decoders.value(record);
}

} // namespace

class TestHomeRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullReplies();
    void minimalReplies();
    void outcomes_data();
    void outcomes();
};

void TestHomeRecords::fullReplies()
{
    const auto episodes = decodeJson<EpisodesHomeFullResponse>(
        R"({"videos":[{"id":"v1","title":"One"},{"id":"v2","title":"Two"}],"total":120,"page":1})");
    QCOMPARE(episodes.videos.size(), 2);
    QCOMPARE(episodes.videos.at(1).id, "v2");
    QCOMPARE(episodes.total, 120);

    const auto trending = decodeJson<TrendingResponse>(
        R"({"episodes":[{"id":"v9","slug":"ep-9","title":"Nine","thumbnail":"not a url","fires":41}]})");
    const TrendingEpisode &t = trending.episodes.at(0);
    QCOMPARE(t.id, "v9");
    QCOMPARE(t.slug, "ep-9");
    QCOMPARE(t.title, "Nine");
    QCOMPARE(t.thumbnail, "not a url"); // kept as text, never made a URL
    QCOMPARE(t.fires, 41);

    // Topic ids are numbers, unlike the text ids of videos and trending episodes.
    const auto topics = decodeJson<TopicsHomeResponse>(
        R"({"topics":[{"id":7,"uid":"u","title":"T","created_at":"2026-01-02 10:00:00"}],
            "page":1,"pages":4,"total":19})");
    QCOMPARE(topics.topics.at(0).id, 7);
    QCOMPARE(topics.page, 1);
    QCOMPARE(topics.pages, 4);
    QCOMPARE(topics.total, 19);

    // The relative path must come back exactly as it was sent, without a host being added.
    const auto photos =
        decodeJson<PhotosHomeResponse>(R"({"photos":[{"id":3,"uid":"u","thumbUrl":"/t.jpg"}]})");
    QCOMPARE(photos.photos.at(0).thumbUrl, "/t.jpg");

    // The nested extra object is a key that the checks below do not use; its presence must not
    // disturb the decoding of the others.
    const auto feed = decodeJson<ActivityFeedResponse>(
        R"({"items":[{"id":5,"type":"like","actor_name":"Mara","summary":"Fired up","time_ago":"2h ago",
            "extra":{"deep":[1]}}]})");
    const ActivityItem &a = feed.items.at(0);
    QCOMPARE(a.id, 5);
    QCOMPARE(a.type, "like");
    QCOMPARE(a.actorName, "Mara");
    QCOMPARE(a.summary, "Fired up");
    QCOMPARE(a.timeAgo, "2h ago");
}

void TestHomeRecords::minimalReplies()
{
    // total may be absent or null, and both leave it unset rather than 0.
    QVERIFY(!decodeJson<EpisodesHomeFullResponse>(R"({"videos":[]})").total);
    QVERIFY(!decodeJson<EpisodesHomeFullResponse>(R"({"videos":[],"total":null})").total);
    // The first episode omits slug and thumbnail and the second sends them as null, so the loop
    // covers both ways of having no value. The fires value of 0 is an ordinary count here, not a
    // missing one.
    const auto trending = decodeJson<TrendingResponse>(
        R"({"episodes":[{"id":"a","title":"A","fires":0},{"id":"b","title":"B","fires":1,"slug":null,
            "thumbnail":null}]})");
    for (const TrendingEpisode &e : trending.episodes)
        QVERIFY(!e.slug && !e.thumbnail);
    QVERIFY(decodeJson<PhotosHomeResponse>(R"({"photos":[]})").photos.isEmpty());
    QVERIFY(decodeJson<ActivityFeedResponse>(R"({"items":[]})").items.isEmpty());
    // An empty topics reply still carries its three counters, since leaving one out is an error in
    // the table below.
    QVERIFY(decodeJson<TopicsHomeResponse>(R"({"topics":[],"page":1,"pages":0,"total":0})").topics.isEmpty());
}

// An expected outcome is ok, or a kind, a colon and a path. The kind is missing, null or type, and
// for a missing key the path runs on to that key: a second video without a title gives
// missing:videos.Index 1.title.
void TestHomeRecords::outcomes_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    const QString episodes = "episodes";
    QTest::newRow("episodes: no list") << episodes << QByteArray(R"({"total":3})") << "missing:videos";
    QTest::newRow("episodes: null list") << episodes << QByteArray(R"({"videos":null})") << "null:videos";
    // An optional total may be left out, but a value of the wrong type still fails.
    QTest::newRow("episodes: total as text")
        << episodes << QByteArray(R"({"videos":[],"total":"3"})") << "type:total";
    // Indexes start at 0, so Index 1 is the second video. One bad entry fails the whole reply
    // instead of being skipped.
    QTest::newRow("episodes: one bad episode")
        << episodes << QByteArray(R"({"videos":[{"id":"a","title":"A"},{"id":"b"}]})")
        << "missing:videos.Index 1.title";

    const QString trending = "trending";
    // Trending ids are text: the number 12 is refused here, and the next row shows that "12" is
    // accepted.
    QTest::newRow("trending: numeric id")
        << trending << QByteArray(R"({"episodes":[{"id":12,"title":"A","fires":1}]})")
        << "type:episodes.Index 0.id";
    QTest::newRow("trending: id as text")
        << trending << QByteArray(R"({"episodes":[{"id":"12","title":"A","fires":1}]})") << "ok";
    QTest::newRow("trending: fires missing")
        << trending << QByteArray(R"({"episodes":[{"id":"a","title":"A"}]})")
        << "missing:episodes.Index 0.fires";
    QTest::newRow("trending: fires as text")
        << trending << QByteArray(R"({"episodes":[{"id":"a","title":"A","fires":"9"}]})")
        << "type:episodes.Index 0.fires";
    QTest::newRow("trending: numeric thumbnail")
        << trending << QByteArray(R"({"episodes":[{"id":"a","title":"A","fires":1,"thumbnail":4}]})")
        << "type:episodes.Index 0.thumbnail";

    const QString topics = "topics";
    QTest::newRow("topics: no pages")
        << topics << QByteArray(R"({"topics":[],"page":1,"total":5})") << "missing:pages";
    // Here a null total is an error, whereas the episodes reply accepts one.
    QTest::newRow("topics: null total")
        << topics << QByteArray(R"({"topics":[],"page":1,"pages":1,"total":null})") << "null:total";
    QTest::newRow("topics: a topic without a title")
        << topics
        << QByteArray(
               R"({"topics":[{"id":1,"uid":"u","created_at":"2026-01-02"}],"page":1,"pages":1,"total":1})")
        << "missing:topics.Index 0.title";

    const QString photos = "photos";
    QTest::newRow("photos: only the list is needed") << photos << QByteArray(R"({"photos":[]})") << "ok";
    QTest::newRow("photos: list is an object") << photos << QByteArray(R"({"photos":{}})") << "type:photos";
    QTest::newRow("photos: a photo without uid")
        << photos << QByteArray(R"({"photos":[{"id":1}]})") << "missing:photos.Index 0.uid";

    const QString feed = "feed";
    // Feed ids are numbers, so "5" fails where a trending id would pass.
    QTest::newRow("feed: id as text")
        << feed
        << QByteArray(R"({"items":[{"id":"5","type":"t","actor_name":"a","summary":"s","time_ago":"x"}]})")
        << "type:items.Index 0.id";
    QTest::newRow("feed: no time") << feed
                                   << QByteArray(
                                          R"({"items":[{"id":5,"type":"t","actor_name":"a","summary":"s"}]})")
                                   << "missing:items.Index 0.time_ago";
    // The summary is read before the actor's name.
    QTest::newRow("feed: neither summary nor actor")
        << feed << QByteArray(R"({"items":[{"id":5,"type":"t","time_ago":"x"}]})")
        << "missing:items.Index 0.summary";
    // The reply itself has the wrong type, so the path is empty and nothing follows the colon.
    QTest::newRow("feed: not an object") << feed << QByteArray(R"([])") << "type:";
}

void TestHomeRecords::outcomes()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // The row's decoder is looked up and called at once; a decoding failure comes back as text to
    // compare.
    QCOMPARE(decoderFor(record)(json), expected);
}

QTEST_GUILESS_MAIN(TestHomeRecords)
#include "tst_homerecords.moc"
