/*
 * Checks how JSON payloads for comments, replies and likes are decoded, covering both the values
 * that land in the records and the error reported for malformed input. Some tests decode a literal
 * payload and compare its fields. The data-driven ones take rows from the slot with the same name
 * plus _data, which Qt Test runs beforehand. Most malformed rows come from changing one key of a
 * minimal valid object or from a short literal, so the expected result can be traced to a single
 * key.
 */
#include "CreateExternalReplyResponse.h"
#include "DecodeOutcome.h"
#include "EditExternalReplyResponse.h"
#include "ExternalCommentLikeResponse.h"
#include "ExternalCommentRepliesResponse.h"
#include "ExternalCommentsResponse.h"
#include "LikedIdsResponse.h"
#include "VideoCommentsResponse.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Holds just the two keys a site comment cannot do without; the outcome rows show that dropping
// either one is reported as missing.
const QJsonObject minimalSiteComment{{"id", 3}, {"body", "First!"}};
// Carries no id of any sort, so stableId() falls back to the body unless a row adds an id key.
const QJsonObject minimalReply{{"kind", "site"}, {"body", "Agreed"}};

// The valid comment goes first and the altered one second, so expected error paths read "Index 1".
// This also proves that decoding gets past a good element and reports the position of the bad one.
QByteArray siteComments(const QJsonObject &comment)
{
    return jsonBytes(QJsonObject{{"comments", QJsonArray{minimalSiteComment, comment}}});
}

// Uses the same order as siteComments(): a failure in the given reply is reported under
// "replies.Index 1".
QByteArray replies(const QJsonObject &reply)
{
    return jsonBytes(QJsonObject{{"replies", QJsonArray{minimalReply, reply}}});
}

// Test rows can only carry a record's name as text, while decodeOutcome needs the type at compile
// time; this table bridges the two. It is built once, on the first call.
DecodeCheck decoderFor(const QString &record)
{
    static const QHash<QString, DecodeCheck> decoders{
        {"VideoCommentsResponse", &decodeOutcome<VideoCommentsResponse>},
        {"ExternalCommentsResponse", &decodeOutcome<ExternalCommentsResponse>},
        {"MyVideoLikesResponse", &decodeOutcome<MyVideoLikesResponse>},
        {"ExternalCommentLikeResponse", &decodeOutcome<ExternalCommentLikeResponse>},
        {"ExternalCommentRepliesResponse", &decodeOutcome<ExternalCommentRepliesResponse>},
        {"CreateExternalReplyResponse", &decodeOutcome<CreateExternalReplyResponse>},
        {"EditExternalReplyResponse", &decodeOutcome<EditExternalReplyResponse>},
    };
    // A name not in the table yields a default-constructed DecodeCheck, which outcomes() would
    // call at once, so a row for a new record type needs an entry above first.
    return decoders.value(record);
}

} // namespace

class TestEpisodeComments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullSiteComments()
    {
        const auto r = decodeJson<VideoCommentsResponse>(R"({"comments": [{"id": 3, "body": "**Loud**",
            "display_name": "Kai", "photo_url": "/k.png", "posted_at": "2024-05-01 18:30:05", "like_count": 2},
            {"id": 4, "body": "x", "posted_at": null}]})");
        QCOMPARE(r.comments.size(), 2);
        const VideoComment &c = r.comments.first();
        QCOMPARE(c.id, 3);
        QCOMPARE(c.body, "**Loud**");
        QCOMPARE(c.displayName, "Kai");
        QCOMPARE(c.photoURL, "/k.png");
        // The text names no time zone, and the expected value fixes it as UTC, so the result must
        // not depend on the zone of the machine.
        QCOMPARE(c.postedAt, QDateTime(QDate(2024, 5, 1), QTime(18, 30, 5), Qt::UTC));
        QCOMPARE(c.likeCount, 2);
        const VideoComment &m = r.comments.last();
        // The second comment has a null posted_at and lacks the other optional keys; both cases
        // must leave the field unset, so an absent like count stays distinct from a count of 0.
        QVERIFY(!m.displayName && !m.photoURL && !m.postedAt && !m.likeCount);
        // A payload that is null as a whole gives an empty optional rather than a decoding error.
        QVERIFY(!decodeJson<std::optional<VideoCommentsResponse>>("null"));
    }

    void mirroredComments()
    {
        const auto r = decodeJson<std::optional<ExternalCommentsResponse>>(R"({"youtube": {"comments": [
            {"yt_comment_id": "0123", "yt_user_name": "Viewer", "yt_user_photo": "/yt.png", "body": "Epic",
             "like_count": 10, "local_like_count": 2, "reply_count": 4, "site_reply_count": 1,
             "yt_published_at": "2024-05-01T18:30:05.5Z"},
            {"yt_comment_id": "0124", "body": "Meh", "like_count": 10}], "total": 2},
            "facebook": {"comments": [{"fb_comment_id": "555_1", "fb_user_name": "F", "fb_user_id": "99",
             "body": "Yes", "fb_created_time": "2024-05-01T18:30:05+0000"}]}})");
        QVERIFY(r && r->youtube && r->facebook);
        QCOMPARE(r->youtube->total, 2);
        const YouTubeComment &yt = r->youtube->comments.first();
        QCOMPARE(yt.id(), "0123");
        QCOMPARE(yt.ytUserName, "Viewer");
        QCOMPARE(yt.ytUserPhoto, "/yt.png");
        QCOMPARE(yt.body, "Epic");
        // Adds the two like counters: 10 from like_count plus 2 from local_like_count. The reply
        // total below works alike, 4 + 1 = 5.
        QCOMPARE(yt.totalLikeCount(), 12);
        QCOMPARE(yt.totalReplyCount(), 5);
        // The fraction ".5" is half a second, hence 500 milliseconds in the expected time.
        QCOMPARE(yt.ytPublishedAt, QDateTime(QDate(2024, 5, 1), QTime(18, 30, 5, 500), Qt::UTC));
        // This comment has no local_like_count, which counts as zero: 10 + 0 = 10. With both reply
        // counters absent, the reply total is 0.
        QCOMPARE(r->youtube->comments.last().totalLikeCount(), 10);
        QCOMPARE(r->youtube->comments.last().totalReplyCount(), 0);
        const FacebookComment &fb = r->facebook->comments.first();
        QCOMPARE(fb.id(), "555_1");
        QCOMPARE(fb.fbUserName, "F");
        QCOMPARE(fb.fbUserId, "99");
        QCOMPARE(fb.totalLikeCount(), 0);
        // An absent total stays unset; it is not filled in from the number of comments received.
        QVERIFY(!r->facebook->total);
        // The offset is written "+0000" without a colon, and must give the same instant as the "Z"
        // form would.
        QCOMPARE(fb.fbCreatedTime, QDateTime(QDate(2024, 5, 1), QTime(18, 30, 5), Qt::UTC));

        const auto empty = decodeJson<ExternalCommentsResponse>("{}");
        QVERIFY(!empty.youtube && !empty.facebook);
    }

    // The text fields hold differing values, so a key read into the wrong member shows up as a
    // mismatch.
    void fullReply()
    {
        const auto r = decodeJson<CreateExternalReplyResponse>(R"({"ok": true, "reply": {"kind": "site",
            "body": "Agreed", "like_count": 1, "local_like_count": 2, "yt_comment_id": "y1",
            "yt_user_name": "YU", "yt_user_photo": "/yu.png", "yt_published_at": "not a date",
            "fb_comment_id": "f1", "fb_user_name": "FU", "fb_user_id": "77", "fb_created_time": "whenever",
            "id": 42, "source": "youtube", "parent_external_id": "0123", "video_id": "0099", "uid": "me",
            "display_name": "Me", "photo_url": "/me.png", "status": "pending", "was_edited": true,
            "edited_at": "just now", "posted_at": "2024-05-01 18:30:05"}})");
        QVERIFY(r.ok);
        const ExternalCommentReply &x = r.reply;
        QCOMPARE(x.kind, "site");
        QCOMPARE(x.body, "Agreed");
        QCOMPARE(x.likeCount, 1);
        QCOMPARE(x.localLikeCount, 2);
        QCOMPARE(x.ytCommentId, "y1");
        QCOMPARE(x.ytUserName, "YU");
        QCOMPARE(x.ytUserPhoto, "/yu.png");
        // Times in a reply are kept as plain text, so even a non-date passes through unchanged,
        // whereas an unreadable date in a comment is reported as corrupt.
        QCOMPARE(x.ytPublishedAt, "not a date");
        QCOMPARE(x.fbCommentId, "f1");
        QCOMPARE(x.fbUserName, "FU");
        QCOMPARE(x.fbUserId, "77");
        QCOMPARE(x.fbCreatedTime, "whenever");
        QCOMPARE(x.id, 42);
        QCOMPARE(x.source, "youtube");
        // Ids that look numeric are text: the leading zeros of "0123" and "0099" must survive.
        QCOMPARE(x.parentExternalId, "0123");
        QCOMPARE(x.videoId, "0099");
        QCOMPARE(x.uid, "me");
        QCOMPARE(x.displayName, "Me");
        QCOMPARE(x.photoUrl, "/me.png");
        QCOMPARE(x.status, "pending");
        QCOMPARE(x.wasEdited, true);
        QCOMPARE(x.editedAt, "just now");
        QCOMPARE(x.postedAt, "2024-05-01 18:30:05");
        // All three ids are present here (42, "y1" and "f1"), and the site id takes precedence.
        QCOMPARE(x.stableId(), "site-42");
    }

    void replyIdentity_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("stableId");
        QTest::newRow("site id wins")
            << withKey(withKey(minimalReply, "id", 42), "yt_comment_id", "y") << "site-42";
        QTest::newRow("video platform id")
            << withKey(withKey(minimalReply, "yt_comment_id", "Ugx1"), "fb_comment_id", "f") << "yt-Ugx1";
        QTest::newRow("social network id") << withKey(minimalReply, "fb_comment_id", "555_1") << "fb-555_1";
        // Presence decides, not content: an empty id still selects the "yt-" prefix instead of
        // falling through to the body hash.
        QTest::newRow("empty id is present") << withKey(minimalReply, "yt_comment_id", "") << "yt-";
        // A null id counts as absent, so the next available id, "9", is used.
        QTest::newRow("null id is absent")
            << withKey(withKey(minimalReply, "id", QJsonValue::Null), "fb_comment_id", "9") << "fb-9";
    }

    void replyIdentity()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, stableId);
        QCOMPARE(decodeJson<ExternalCommentReply>(jsonBytes(reply)).stableId(), stableId);
    }

    void idlessRepliesHashTheirBody()
    {
        const auto a = decodeJson<ExternalCommentReply>(jsonBytes(minimalReply));
        const auto b = decodeJson<ExternalCommentReply>(jsonBytes(withKey(minimalReply, "kind", "youtube")));
        const auto c = decodeJson<ExternalCommentReply>(jsonBytes(withKey(minimalReply, "body", "Disagree")));
        QVERIFY(a.stableId().startsWith("reply-"));
        bool numeric = false;
        // "reply-" is six characters long, so mid(6) leaves only the hash. A signed parse also
        // accepts a negative number.
        a.stableId().mid(6).toLongLong(&numeric);
        QVERIFY(numeric);
        // These two replies differ only in kind, so kind must not feed the hash, while the changed
        // body below must alter it.
        QCOMPARE(a.stableId(), b.stableId());
        QVERIFY(a.stableId() != c.stableId());
    }

    // An expected outcome is "ok" or an error class and the path to the failing value. "missing"
    // means a required key is absent, "type" a wrong JSON type, and "corrupt" text of the right
    // type that cannot be parsed.
    void outcomes_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        const auto row = [](const char *name, const char *record, const QByteArray &json,
                            const char *outcome) {
            QTest::newRow(name) << QString::fromLatin1(record) << json << QString::fromLatin1(outcome);
        };
        // Setting a key of a QJsonObject to Undefined removes it, which is how rows make a
        // required key absent.
        row("site: no id", "VideoCommentsResponse",
            siteComments(withKey(minimalSiteComment, "id", QJsonValue::Undefined)),
            "missing:comments.Index 1.id");
        // Numbers in quotes are not converted: "3" is a type error, not 3.
        row("site: id as text", "VideoCommentsResponse", siteComments(withKey(minimalSiteComment, "id", "3")),
            "type:comments.Index 1.id");
        row("site: no body", "VideoCommentsResponse",
            siteComments(withKey(minimalSiteComment, "body", QJsonValue::Undefined)),
            "missing:comments.Index 1.body");
        row("site: bad posted_at", "VideoCommentsResponse",
            siteComments(withKey(minimalSiteComment, "posted_at", "yesterday")),
            "corrupt:comments.Index 1.posted_at");
        row("site: no comments", "VideoCommentsResponse", "{}", "missing:comments");
        // A source that is present must have its comments array, while the null source in the next
        // row counts as no source and passes.
        row("mirrored: source without comments", "ExternalCommentsResponse", R"({"youtube": {}})",
            "missing:youtube.comments");
        row("mirrored: null source", "ExternalCommentsResponse", R"({"youtube": null})", "ok");
        row("mirrored: numeric comment id", "ExternalCommentsResponse",
            R"({"facebook": {"comments": [{"fb_comment_id": 5, "body": "x"}]}})",
            "type:facebook.comments.Index 0.fb_comment_id");
        row("mirrored: bad date", "ExternalCommentsResponse",
            R"({"youtube": {"comments": [{"yt_comment_id": "a", "body": "x", "yt_published_at": "soon"}]}})",
            "corrupt:youtube.comments.Index 0.yt_published_at");
        // An empty list is a valid answer; leaving the key out, as in the next row, is not.
        row("likes: empty", "MyVideoLikesResponse", R"({"liked_ids": []})", "ok");
        row("likes: missing", "MyVideoLikesResponse", "{}", "missing:liked_ids");
        row("likes: numeric id", "MyVideoLikesResponse", R"({"liked_ids": ["a", 2]})",
            "type:liked_ids.Index 1");
        row("like: no count", "ExternalCommentLikeResponse", R"({"ok": true, "liked": true})",
            "missing:like_count");
        // A refusal from the server still decodes as "ok", since the outcome describes the shape
        // of the payload and not the value of its ok field.
        row("like: refused", "ExternalCommentLikeResponse",
            R"({"ok": false, "liked": false, "like_count": 3})", "ok");
        row("replies: no kind", "ExternalCommentRepliesResponse",
            replies(withKey(minimalReply, "kind", QJsonValue::Undefined)), "missing:replies.Index 1.kind");
        // The number 1 is not accepted in place of true.
        row("replies: edited as number", "ExternalCommentRepliesResponse",
            replies(withKey(minimalReply, "was_edited", 1)), "type:replies.Index 1.was_edited");
        row("replies: id as text", "ExternalCommentRepliesResponse",
            replies(withKey(minimalReply, "id", "42")), "type:replies.Index 1.id");
        row("replies: any time text", "ExternalCommentRepliesResponse",
            replies(withKey(minimalReply, "yt_published_at", "last Tuesday")), "ok");
        row("create: reply lacks kind", "CreateExternalReplyResponse",
            R"({"ok": true, "reply": {"body": "x"}})", "missing:reply.kind");
        row("create: no ok", "CreateExternalReplyResponse", R"({"reply": {"kind": "site", "body": "x"}})",
            "missing:ok");
        row("edit: full", "EditExternalReplyResponse", R"({"ok": true, "body": "new", "edited_at": "now"})",
            "ok");
        row("edit: no edited_at", "EditExternalReplyResponse", R"({"ok": true, "body": "new"})",
            "missing:edited_at");
    }

    // Compares the whole string, so a row fails if either the error class or the path is wrong.
    void outcomes()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decoderFor(record)(json), outcome);
    }
};

// Supplies a main() that runs the slots without needing a display. The moc output is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestEpisodeComments)
#include "tst_episodecomments.moc"
