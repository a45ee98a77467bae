/*
 * Checks how forum replies in JSON decode into topic, topic detail, comment and envelope records,
 * and how a related episode turns into a Video. Tests start from a minimal object that decodes,
 * change one key with withKey, and compare either the decoded fields or the text from
 * decodeOutcome. That text is "ok" or a kind of failure (missing, null, type, corrupt) followed by
 * the path to the offending value. The minimal objects are shared constants, so a key added to one
 * of them changes what many rows prove.
 */
#include "CommentsResponse.h"
#include "CreateTopicResponse.h"
#include "DecodeOutcome.h"
#include "TopicDetailResponse.h"
#include "VazaVarComment.h"
#include "VazaVarTopic.h"
#include "VazaVarTopicDetail.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// The four keys a topic cannot do without; topicOutcomes removes them one at a time. The date has
// a space and no zone, so tests built on this object also rely on that form being accepted.
const QJsonObject minimalTopic{
    {"id", 1}, {"uid", "u"}, {"title", "T"}, {"created_at", "2024-05-01 18:30:05"}};
// Unlike the topic in the list, the detail also requires a body. Its date uses the T and Z form.
const QJsonObject minimalDetail{
    {"id", 1}, {"uid", "u"}, {"title", "T"}, {"body", "B"}, {"created_at", "2024-05-01T18:30:05Z"}};
// A comment must carry depth and vote_score as well, even when both are zero.
const QJsonObject minimalComment{{"id", 9},     {"depth", 0},      {"uid", "u"},
                                 {"body", "B"}, {"vote_score", 0}, {"created_at", "2024-05-01T18:30:05Z"}};

// The topic list envelope belongs to the forum screens; this stands in for it.
using TopicList = Under<QList<VazaVarTopic>, u"topics">;

// Puts the topic under test second, after a valid one, so a failure must be reported at "Index 1"
// and the path is shown to count from zero.
QByteArray topics(const QJsonObject &topic)
{
    return jsonBytes(QJsonObject{{"topics", QJsonArray{minimalTopic, topic}}});
}

// Same arrangement as topics(), with the three paging numbers added because CommentsResponse does
// not decode without them.
QByteArray comments(const QJsonObject &comment)
{
    return jsonBytes(QJsonObject{
        {"comments", QJsonArray{minimalComment, comment}}, {"total", 2}, {"page", 1}, {"pages", 1}});
}

// Builds the expected moment in UTC, so comparisons do not depend on the time zone of the machine.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so both names
// must change together, and the types in QFETCH must match those in addColumn.
class TestForumRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Gives the fields a value other than their default where it can, so a key that is not read
    // shows up as a mismatch. The uid "0007" must stay text, or its leading zeros would be lost.
    void fullTopic()
    {
        const auto t = decodeJson<VazaVarTopic>(R"({"id": 12, "uid": "0007", "category": "episodes",
            "handle": "kai", "display_name": "Kai", "photo_url": "/a.png", "title": "Best riff?",
            "body_preview": "So...", "body_truncated": true, "vote_score": -2, "comment_count": 4,
            "view_count": 99, "video_id": "12345", "photo_count": 2, "first_thumb_url": "/t.jpg",
            "created_at": "2024-05-01T18:30:05.250Z", "last_activity_at": "2024-05-02T10:00:00+02:00",
            "was_edited": false, "is_pinned": true, "is_locked": true, "is_top_contributor": true,
            "is_bot": false})");
        QCOMPARE(t.id, 12);
        QCOMPARE(t.uid, "0007");
        QCOMPARE(t.category, "episodes");
        QCOMPARE(t.handle, "kai");
        QCOMPARE(t.displayName, "Kai");
        QCOMPARE(t.photoURL, "/a.png");
        QCOMPARE(t.title, "Best riff?");
        QCOMPARE(t.bodyPreview, "So...");
        QCOMPARE(t.bodyTruncated, true);
        QCOMPARE(t.voteScore, -2);
        QCOMPARE(t.commentCount, 4);
        QCOMPARE(t.viewCount, 99);
        QCOMPARE(t.videoId, "12345");
        QCOMPARE(t.photoCount, 2);
        QCOMPARE(t.firstThumbURL, "/t.jpg");
        QCOMPARE(t.createdAt, utc(2024, 5, 1, 18, 30, 5, 250));
        // The offset is applied: 10:00 at +02:00 is 08:00 in UTC.
        QCOMPARE(t.lastActivityAt, utc(2024, 5, 2, 8, 0, 0));
        QCOMPARE(t.wasEdited, false);
        QVERIFY(t.isPinned && t.isLocked);
        QCOMPARE(t.isTopContributor, true);
        QCOMPARE(t.isBot, false);
    }

    // A null vote_score counts as 0 here, the same as the absent comment and view counts. A
    // comment is stricter: commentOutcomes expects null there to fail.
    void minimalTopicTakesDefaults()
    {
        const auto t =
            decodeJson<VazaVarTopic>(jsonBytes(withKey(minimalTopic, "vote_score", QJsonValue::Null)));
        QCOMPARE(t.voteScore, 0);
        QCOMPARE(t.commentCount, 0);
        QCOMPARE(t.viewCount, 0);
        QVERIFY(!t.isPinned && !t.isLocked);
        QCOMPARE(t.createdAt, utc(2024, 5, 1, 18, 30, 5));
        // On an optional field, the negation means that no value is held, which differs from
        // holding an empty text or false.
        QVERIFY(!t.category && !t.handle && !t.displayName && !t.photoURL && !t.bodyPreview &&
                !t.bodyTruncated);
        QVERIFY(!t.videoId && !t.photoCount && !t.firstThumbURL && !t.lastActivityAt && !t.wasEdited);
        QVERIFY(!t.isTopContributor && !t.isBot);
    }

    void topicOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        // An Undefined value makes withKey leave the key out, which must give "missing" and not
        // "null".
        for (const char *key : {"id", "uid", "title", "created_at"})
            QTest::newRow(qPrintable(QStringLiteral("no %1").arg(key)))
                << topics(withKey(minimalTopic, key, QJsonValue::Undefined))
                << QStringLiteral("missing:topics.Index 1.%1").arg(key);
        // Only the separators differ from the accepted form, so this row fails on the format and
        // not on the date itself.
        QTest::newRow("bad created_at") << topics(withKey(minimalTopic, "created_at", "2024/05/01 18:30:05"))
                                        << "corrupt:topics.Index 1.created_at";
        QTest::newRow("null last activity")
            << topics(withKey(minimalTopic, "last_activity_at", QJsonValue::Null)) << "ok";
        // An optional date may be null or absent, but text that is present must parse. It is not
        // quietly dropped.
        QTest::newRow("bad last activity") << topics(withKey(minimalTopic, "last_activity_at", "soon"))
                                           << "corrupt:topics.Index 1.last_activity_at";
        // Values are not converted between JSON types: 1 is not true, "5" is not a number, and a
        // number is not a video id.
        QTest::newRow("pinned as number")
            << topics(withKey(minimalTopic, "is_pinned", 1)) << "type:topics.Index 1.is_pinned";
        QTest::newRow("score as digits")
            << topics(withKey(minimalTopic, "vote_score", "5")) << "type:topics.Index 1.vote_score";
        QTest::newRow("numeric video id")
            << topics(withKey(minimalTopic, "video_id", 12345)) << "type:topics.Index 1.video_id";
    }

    void topicOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        // Decodes the whole list, so one bad topic fails the reply even though the topic before it
        // is valid.
        QCOMPARE(decodeOutcome<TopicList>(json), outcome);
    }

    // A date without a time is rejected, and the error must quote the rejected text so that the
    // cause can be read from the message.
    void badDateKeepsItsText()
    {
        try {
            (void)decodeJson<VazaVarTopic>(jsonBytes(withKey(minimalTopic, "created_at", "2024-05-01")));
            // Reached only when decoding does not throw; without it such a run would pass with
            // nothing checked.
            QFAIL("decoded");
        } catch (const DecodingError &e) {
            QCOMPARE(e.description(), "Cannot parse date: 2024-05-01");
        }
    }

    // Covers the nested records too. Both date forms appear in one object, created_at with a space
    // and updated_at with T and Z, and both must read as UTC.
    void fullDetail()
    {
        const auto d = decodeJson<VazaVarTopicDetail>(R"({"id": 3, "uid": "u1", "handle": "h",
            "display_name": "D", "photo_url": "/p.png", "title": "T", "body": "**B**", "vote_score": 5,
            "comment_count": 6, "view_count": 7, "share_count": 8, "video_id": "v1", "category": "general",
            "episode": {"title": "Ep 1", "thumbnail": "/e.jpg", "slug": "ep-1"},
            "created_at": "2024-05-01 18:30:05", "updated_at": "2024-05-01T19:30:05Z",
            "is_pinned": true, "is_locked": false, "is_top_contributor": false,
            "photos": [{"id": 1, "filename": "a.jpg", "thumb_name": "a_t.jpg"}, {"id": 2}],
            "cover_art": {"url": "/c.jpg", "caption": "Cover"},
            "related_episodes": [{"video_id": "0042", "slug": "s", "title": "R", "thumbnail": "/r.jpg",
                                  "published_at": "last week", "match_reason": "same band"}],
            "related_topics": [{"id": 4, "slug_url": "/vazavar/4", "title": "RT", "author_display_name": "A",
                                "author_photo_url": "/ap.png", "vote_score": 1, "comment_count": 2,
                                "created_at": "whenever"}]})");
        QCOMPARE(d.id, 3);
        QCOMPARE(d.body, "**B**");
        QCOMPARE(d.voteScore, 5);
        QCOMPARE(d.commentCount, 6);
        QCOMPARE(d.viewCount, 7);
        QCOMPARE(d.shareCount, 8);
        QCOMPARE(d.videoId, "v1");
        QCOMPARE(d.category, "general");
        QVERIFY(d.episode);
        QCOMPARE(d.episode->title, "Ep 1");
        QCOMPARE(d.episode->thumbnail, "/e.jpg");
        QCOMPARE(d.episode->slug, "ep-1");
        QCOMPARE(d.createdAt, utc(2024, 5, 1, 18, 30, 5));
        QCOMPARE(d.updatedAt, utc(2024, 5, 1, 19, 30, 5));
        QVERIFY(d.isPinned && !d.isLocked);
        QCOMPARE(d.isTopContributor, false);
        QCOMPARE(d.photos.size(), 2);
        QCOMPARE(d.photos.at(0).filename, "a.jpg");
        QCOMPARE(d.photos.at(0).thumbName, "a_t.jpg");
        // The second photo has only an id, which is enough; its file name stays unset.
        QVERIFY(!d.photos.at(1).filename);
        QVERIFY(d.coverArt);
        QCOMPARE(d.coverArt->url, "/c.jpg");
        QCOMPARE(d.coverArt->caption, "Cover");
        QCOMPARE(d.relatedEpisodes.size(), 1);
        const RelatedEpisode &re = d.relatedEpisodes.first();
        // The id comes from the video_id key and keeps its leading zeros.
        QCOMPARE(re.id(), "0042");
        QCOMPARE(re.slug, "s");
        QCOMPARE(re.title, "R");
        QCOMPARE(re.thumbnail, "/r.jpg");
        // Dates inside related episodes and related topics are kept as plain text, so "last week"
        // and "whenever" decode where the topic's own created_at would fail.
        QCOMPARE(re.publishedAt, "last week");
        QCOMPARE(re.matchReason, "same band");
        QCOMPARE(d.relatedTopics.size(), 1);
        const RelatedTopic &rt = d.relatedTopics.first();
        QCOMPARE(rt.id, 4);
        QCOMPARE(rt.slugUrl, "/vazavar/4");
        QCOMPARE(rt.title, "RT");
        QCOMPARE(rt.authorDisplayName, "A");
        QCOMPARE(rt.authorPhotoURL, "/ap.png");
        QCOMPARE(rt.voteScore, 1);
        QCOMPARE(rt.commentCount, 2);
        QCOMPARE(rt.createdAt, "whenever");
    }

    // Absent lists become empty ones, and a null cover_art counts as absent, so callers can loop
    // over the lists without a check.
    void minimalDetailTakesDefaults()
    {
        const auto d =
            decodeJson<VazaVarTopicDetail>(jsonBytes(withKey(minimalDetail, "cover_art", QJsonValue::Null)));
        QVERIFY(d.photos.isEmpty() && d.relatedEpisodes.isEmpty() && d.relatedTopics.isEmpty());
        QVERIFY(!d.coverArt && !d.episode && !d.shareCount && !d.updatedAt);
        QCOMPARE(d.voteScore, 0);
        QVERIFY(!d.isPinned && !d.isLocked);
        // The video_id alone is enough for a related episode; the title then reads as empty text.
        const auto re = decodeJson<RelatedEpisode>(R"({"video_id": "1"})");
        QCOMPARE(re.title, QString(""));
        const auto rt = decodeJson<RelatedTopic>(R"({"id": 1, "slug_url": "/x", "title": "t"})");
        QCOMPARE(rt.voteScore, 0);
        QCOMPARE(rt.commentCount, 0);
    }

    void detailOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        // Changes one key of the minimal detail and wraps the result under "topic", which is why
        // the expected paths begin with that key.
        const auto row = [](const char *name, const QString &key, const QJsonValue &value,
                            const char *outcome) {
            QTest::newRow(name) << jsonBytes(QJsonObject{{"topic", withKey(minimalDetail, key, value)}})
                                << QString::fromLatin1(outcome);
        };
        row("no body", "body", QJsonValue::Undefined, "missing:topic.body");
        // The episode as a whole may be absent, but once present it must have its title. The same
        // holds for the url of cover_art below.
        row("episode without title", "episode", QJsonObject{{"slug", "s"}}, "missing:topic.episode.title");
        row("cover art without url", "cover_art", QJsonObject{{"caption", "c"}},
            "missing:topic.cover_art.url");
        // The first entry is complete and the second is not, so the path must name Index 1.
        row("related episode without id", "related_episodes",
            QJsonArray{QJsonObject{{"video_id", "1"}}, QJsonObject{{"title", "x"}}},
            "missing:topic.related_episodes.Index 1.video_id");
        row("related episode numeric id", "related_episodes", QJsonArray{QJsonObject{{"video_id", 1}}},
            "type:topic.related_episodes.Index 0.video_id");
        row("related topic without slug_url", "related_topics",
            QJsonArray{QJsonObject{{"id", 1}, {"title", "x"}}},
            "missing:topic.related_topics.Index 0.slug_url");
        row("photo without id", "photos", QJsonArray{QJsonObject{{"filename", "a"}}},
            "missing:topic.photos.Index 0.id");
        // An empty object is not taken for an empty list.
        row("photos as object", "photos", QJsonObject{}, "type:topic.photos");
        row("bad updated_at", "updated_at", "2024-05-01", "corrupt:topic.updated_at");
    }

    void detailOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        // Decodes through the envelope and not the bare detail, so the path from the outermost key
        // is checked as well.
        QCOMPARE(decodeOutcome<TopicDetailResponse>(json), outcome);
    }

    void fullComment()
    {
        const auto c = decodeJson<VazaVarComment>(R"({"id": 9, "parent_id": 8, "depth": 2,
            "display_name": "D", "photo_url": "/p.png", "uid": "u", "handle": "h", "body": "B",
            "vote_score": -1, "was_edited": true, "created_at": "2024-05-01 18:30:05", "reply_count": 3,
            "share_count": 4, "top_contributor": true, "is_top_contributor": false})");
        QCOMPARE(c.id, 9);
        QCOMPARE(c.parentId, 8);
        QCOMPARE(c.depth, 2);
        QCOMPARE(c.displayName, "D");
        QCOMPARE(c.photoURL, "/p.png");
        QCOMPARE(c.uid, "u");
        QCOMPARE(c.handle, "h");
        QCOMPARE(c.body, "B");
        QCOMPARE(c.voteScore, -1);
        QCOMPARE(c.wasEdited, true);
        QCOMPARE(c.createdAt, utc(2024, 5, 1, 18, 30, 5));
        QCOMPARE(c.replyCount, 3);
        QCOMPARE(c.shareCount, 4);
        // The input holds top_contributor as true and is_top_contributor as false, so this shows
        // that the first key is the one read. Topics use the other key.
        QCOMPARE(c.topContributor, true);
        const auto minimal = decodeJson<VazaVarComment>(jsonBytes(minimalComment));
        QVERIFY(!minimal.parentId && !minimal.wasEdited && !minimal.replyCount && !minimal.topContributor);
    }

    // Separates keys that must hold a value from those that may be null: a null vote_score fails,
    // while a null parent_id is fine.
    void commentOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("no depth") << comments(withKey(minimalComment, "depth", QJsonValue::Undefined))
                                  << "missing:comments.Index 1.depth";
        QTest::newRow("null vote score") << comments(withKey(minimalComment, "vote_score", QJsonValue::Null))
                                         << "null:comments.Index 1.vote_score";
        QTest::newRow("null parent") << comments(withKey(minimalComment, "parent_id", QJsonValue::Null))
                                     << "ok";
        // Empty text is present but cannot be parsed, so it counts as corrupt and not as missing.
        QTest::newRow("bad date") << comments(withKey(minimalComment, "created_at", ""))
                                  << "corrupt:comments.Index 1.created_at";
        // The key is optional, yet a value of the wrong type still fails: 0 is not read as false.
        QTest::newRow("edited as number")
            << comments(withKey(minimalComment, "was_edited", 0)) << "type:comments.Index 1.was_edited";
    }

    void commentOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<CommentsResponse>(json), outcome);
    }

    void commentsEnvelope_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("outcome");
        // An empty key tells commentsEnvelope to leave the reply unchanged, so the value in this
        // row is not used.
        QTest::newRow("full") << "" << QJsonValue() << "ok";
        // Every envelope key is required, and the outcome must tell an absent key from a null one.
        // This gives eight rows.
        for (const char *key : {"comments", "total", "page", "pages"}) {
            QTest::addRow("no %s", key) << key << QJsonValue(QJsonValue::Undefined)
                                        << QStringLiteral("missing:") + QLatin1String(key);
            QTest::addRow("null %s", key)
                << key << QJsonValue(QJsonValue::Null) << QStringLiteral("null:") + QLatin1String(key);
        }
        QTest::newRow("page as text") << "page" << QJsonValue("1") << "type:page";
    }

    void commentsEnvelope()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, outcome);
        // The three numbers differ, so fields read from each other's keys would be noticed. The
        // total of 41 beside a single comment also shows that the two are not checked against each
        // other.
        QJsonObject reply{{"comments", QJsonArray{minimalComment}}, {"total", 41}, {"page", 2}, {"pages", 3}};
        if (!key.isEmpty())
            reply = withKey(reply, key, value);
        QCOMPARE(decodeOutcome<CommentsResponse>(jsonBytes(reply)), outcome);
        // Only the unchanged reply decodes; decodeJson would throw for the other rows.
        if (outcome == u"ok") {
            const auto page = decodeJson<CommentsResponse>(jsonBytes(reply));
            QCOMPARE(page.comments.size(), 1);
            QCOMPARE(page.total, 41);
            QCOMPARE(page.page, 2);
            QCOMPARE(page.pages, 3);
        }
    }

    // The envelope needs a topic with a value: an empty object gives "missing" and an explicit
    // null gives "null".
    void topicEnvelope()
    {
        QCOMPARE(decodeJson<TopicDetailResponse>(jsonBytes(QJsonObject{{"topic", minimalDetail}})).topic.body,
                 "B");
        QCOMPARE(decodeOutcome<TopicDetailResponse>("{}"), "missing:topic");
        QCOMPARE(decodeOutcome<TopicDetailResponse>(R"({"topic":null})"), "null:topic");
    }

    void relatedEpisodeAsVideo_data()
    {
        QTest::addColumn<QJsonValue>("thumbnail");
        QTest::addColumn<QString>("url");
        QTest::newRow("site path") << QJsonValue("/uploads/t.jpg") << "https://site.example/uploads/t.jpg";
        QTest::newRow("full address")
            << QJsonValue("https://img.example/t.jpg") << "https://img.example/t.jpg";
        // Empty text must give no address at all, and not the address of the site that a path is
        // joined to.
        QTest::newRow("empty") << QJsonValue("") << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
    }

    void relatedEpisodeAsVideo()
    {
        QFETCH(QJsonValue, thumbnail);
        QFETCH(QString, url);
        // With an Undefined thumbnail the key is left out, which makes the "absent" row.
        const QJsonObject json = withKey({{"video_id", "v9"},
                                          {"title", "Low Tide"},
                                          {"match_reason", "Same band"},
                                          {"published_at", "2024"}},
                                         "thumbnail", thumbnail);
        const Video video =
            decodeJson<RelatedEpisode>(jsonBytes(json)).asVideo(QUrl(QStringLiteral("https://site.example")));
        QCOMPARE(video.id, "v9");
        QCOMPARE(video.title, "Low Tide");
        QCOMPARE(video.thumbnailURL.value_or(QUrl()).toString(), url);
        // The line above reads the same for no value and for an empty URL, so this check is needed
        // to tell them apart.
        QCOMPARE(video.thumbnailURL.has_value(), !url.isEmpty());
        // The input has match_reason and published_at, but neither is carried over into the
        // video's description or publishedAt.
        QVERIFY(!video.description && !video.publishedAt && !video.viewCount && !video.likeCount &&
                !video.siteLikeCount && !video.status && !video.bands);
    }

    // A reply with ok set to false still decodes together with its topic, so callers have to look
    // at ok themselves. Leaving the key out is a decoding failure.
    void createTopicResponse()
    {
        const auto r =
            decodeJson<CreateTopicResponse>(jsonBytes(QJsonObject{{"ok", false}, {"topic", minimalTopic}}));
        QVERIFY(!r.ok);
        QCOMPARE(r.topic.id, 1);
        QCOMPARE(decodeOutcome<CreateTopicResponse>(jsonBytes(QJsonObject{{"topic", minimalTopic}})),
                 "missing:ok");
        // A fault inside the topic is reported with the envelope key in front, as in the other
        // replies.
        QCOMPARE(decodeOutcome<CreateTopicResponse>(
                     jsonBytes(QJsonObject{{"ok", true}, {"topic", withKey(minimalTopic, "title", 1)}})),
                 "type:topic.title");
    }
};

// Decoding needs no window, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TestForumRecords)
#include "tst_forumrecords.moc"
