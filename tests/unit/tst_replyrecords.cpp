/*
 * Checks the small replies the server sends after likes, votes, reactions, subscriptions and
 * bookmarks. Good replies are decoded with decodeJson and read field by field. Faulty ones share a
 * single table, in which each row names its record as text; decoderFor turns that name into the
 * matching decodeOutcome function, whose short text is compared. The last slots cover lookups on
 * decoded data: reaction counts by key and votes by topic id.
 */
#include "DecodeOutcome.h"
#include "GenericOKResponse.h"
#include "LikeResponse.h"
#include "MyVotesResponse.h"
#include "ReactionKind.h"
#include "ReactionResponse.h"
#include "SaveTopicBookmarkResponse.h"
#include "SubscribeResponse.h"
#include "VoteResponse.h"

#include <QtTest>

namespace {

// Lets a table row choose a C++ type by its name. A name that is not listed gives a default
// DecodeCheck with no decoder behind it, so a new record has to be entered here before a row can
// use it.
DecodeCheck decoderFor(const QString &record)
{
    static const QHash<QString, DecodeCheck> decoders{
        {"GenericOKResponse", &decodeOutcome<GenericOKResponse>},
        {"LikeResponse", &decodeOutcome<LikeResponse>},
        {"VoteResponse", &decodeOutcome<VoteResponse>},
        {"MyVotesResponse", &decodeOutcome<MyVotesResponse>},
        {"ReactionResponse", &decodeOutcome<ReactionResponse>},
        {"SubscribeResponse", &decodeOutcome<SubscribeResponse>},
        {"SaveTopicBookmarkResponse", &decodeOutcome<SaveTopicBookmarkResponse>},
    };
    return decoders.value(record);
}

} // namespace

class TestReplyRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullReplies()
    {
        // The unknown key "x" is ignored, even with a null value.
        const auto like = decodeJson<LikeResponse>(
            R"({"ok": true, "liked": true, "site_like_count": 5, "total_like_count": 120, "x": null})");
        QVERIFY(like.ok && like.liked);
        QCOMPARE(like.siteLikeCount, 5);
        QCOMPARE(like.totalLikeCount, 120);

        const auto vote = decodeJson<VoteResponse>(R"({"ok": true, "vote_value": -1, "new_score": 41})");
        QVERIFY(vote.ok);
        QCOMPARE(vote.voteValue, -1);
        QCOMPARE(vote.newScore, 41);

        // "heart" has no field and is ignored. "rock" is 0, which is a count that was sent, unlike
        // one that is absent.
        const auto reactions = decodeJson<ReactionResponse>(
            R"({"counts": {"fire": 3, "rock": 0, "mind_blown": 2, "laugh": 1, "heart": 9}, "my_reaction": "rock"})");
        QCOMPARE(reactions.counts.fire, 3);
        QCOMPARE(reactions.counts.rock, 0);
        QCOMPARE(reactions.counts.mindBlown, 2);
        QCOMPARE(reactions.counts.laugh, 1);
        QCOMPARE(reactions.myReaction, "rock");

        const auto sub = decodeJson<SubscribeResponse>(R"({"ok": true, "subscribed": true})");
        QCOMPARE(sub.ok, true);
        QVERIFY(sub.subscribed && !sub.failed());
        // A reply without "ok" does not count as failed, and neither does saved being false.
        const auto saved = decodeJson<SaveTopicBookmarkResponse>(R"({"saved": false})");
        QVERIFY(!saved.ok && !saved.saved && !saved.failed());
    }

    // The columns are optionals so that an absent "ok" can be told from false. Only the row with
    // "ok" set to false is a failure; absent and null are not.
    void genericOKExposesFailure_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<bool>>("ok");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<bool>("failed");
        QTest::newRow("empty") << QByteArray("{}") << std::optional<bool>() << std::optional<QString>()
                               << false;
        QTest::newRow("ok") << QByteArray(R"({"ok": true})") << std::optional<bool>(true)
                            << std::optional<QString>() << false;
        QTest::newRow("refused") << QByteArray(R"({"ok": false, "error": "Too long"})")
                                 << std::optional<bool>(false) << std::optional<QString>("Too long") << true;
        QTest::newRow("null ok") << QByteArray(R"({"ok": null, "error": null})") << std::optional<bool>()
                                 << std::optional<QString>() << false;
    }

    void genericOKExposesFailure()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<bool>, ok);
        QFETCH(std::optional<QString>, error);
        QFETCH(bool, failed);
        const auto r = decodeJson<GenericOKResponse>(json);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.error, error);
        QCOMPARE(r.failed(), failed);
    }

    // null gives no record at all, while {} gives a record whose fields are empty.
    void optionalGenericOKAcceptsNullBody()
    {
        QVERIFY(!decodeJson<std::optional<GenericOKResponse>>("null"));
        QVERIFY(decodeJson<std::optional<GenericOKResponse>>("{}"));
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        // Converts every cell to its column's exact type. Qt Test stores a bare C string as a
        // QString, which would not match the QByteArray column.
        const auto row = [](const char *name, const char *record, const char *json, const char *outcome) {
            QTest::newRow(name) << QString::fromLatin1(record) << QByteArray(json)
                                << QString::fromLatin1(outcome);
        };
        // The number 1 does not pass for true.
        row("generic: ok as number", "GenericOKResponse", R"({"ok": 1})", "type:ok");
        row("generic: error as number", "GenericOKResponse", R"({"error": 500})", "type:error");
        // The fault is the reply itself, so the path after the colon is empty.
        row("generic: not an object", "GenericOKResponse", R"([])", "type:");
        row("like: no total", "LikeResponse", R"({"ok": true, "liked": false, "site_like_count": 1})",
            "missing:total_like_count");
        row("like: count as text", "LikeResponse",
            R"({"ok": true, "liked": false, "site_like_count": "1", "total_like_count": 1})",
            "type:site_like_count");
        row("like: ok as number", "LikeResponse",
            R"({"ok": 1, "liked": false, "site_like_count": 1, "total_like_count": 1})", "type:ok");
        row("vote: no score", "VoteResponse", R"({"ok": true, "vote_value": 1})", "missing:new_score");
        // A user without votes gets an empty map, which is valid; an empty list in the next row is
        // not.
        row("votes: empty map", "MyVotesResponse", R"({"votes": {}})", "ok");
        row("votes: list", "MyVotesResponse", R"({"votes": []})", "type:votes");
        row("votes: missing", "MyVotesResponse", R"({})", "missing:votes");
        // For a map the path ends in the entry's own key. topic_1 is fine, so the fault is
        // reported at topic_2.
        row("votes: text value", "MyVotesResponse", R"({"votes": {"topic_1": 1, "topic_2": "1"}})",
            "type:votes.topic_2");
        // A null vote is an error and is not read as 0.
        row("votes: null value", "MyVotesResponse", R"({"votes": {"topic_1": null}})", "null:votes.topic_1");
        // Single counts may be absent, but the counts object itself must be there and must not be
        // null, as the next two rows show.
        row("reactions: empty counts", "ReactionResponse", R"({"counts": {}, "my_reaction": null})", "ok");
        row("reactions: no counts", "ReactionResponse", R"({"my_reaction": "fire"})", "missing:counts");
        row("reactions: null counts", "ReactionResponse", R"({"counts": null})", "null:counts");
        // Counts must be whole numbers: 2.5 is refused, not rounded.
        row("reactions: fractional count", "ReactionResponse", R"({"counts": {"fire": 2.5}})",
            "corrupt:counts.fire");
        row("reactions: reaction as number", "ReactionResponse", R"({"counts": {}, "my_reaction": 1})",
            "type:my_reaction");
        // "ok" may be left out of this reply but "subscribed" may not, as the next row shows.
        row("subscribe: only subscribed", "SubscribeResponse", R"({"subscribed": true})", "ok");
        row("subscribe: only ok", "SubscribeResponse", R"({"ok": true})", "missing:subscribed");
        row("bookmark: saved as number", "SaveTopicBookmarkResponse", R"({"saved": 1})", "type:saved");
    }

    void outcomes()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        // The name picks the decoder first, then the JSON is run through it.
        QCOMPARE(decoderFor(record)(json), outcome);
    }

    void countsByVocabularyKey()
    {
        // "rock" is absent and "laugh" is null; both must come back as no count, not as 0.
        const auto counts = decodeJson<ReactionCounts>(R"({"fire": 3, "mind_blown": 2, "laugh": null})");
        QStringList keys;
        for (const ReactionKind &kind : ReactionKind::all()) {
            keys << kind.key;
            // The label has to begin with the emoji and a single space.
            QVERIFY(kind.menuLabel.startsWith(kind.emoji + ' '));
        }
        // Pins the order of the kinds as well as their keys.
        QCOMPARE(keys, QStringList({"fire", "rock", "mind_blown", "laugh"}));
        QCOMPARE(counts.count("fire"), 3);
        QCOMPARE(counts.count("rock"), std::nullopt);
        QCOMPARE(counts.count("mind_blown"), 2);
        QCOMPARE(counts.count("laugh"), std::nullopt);
        // Lookup goes by the JSON key "mind_blown"; the member's name mindBlown finds nothing.
        QCOMPARE(counts.count("mindBlown"), std::nullopt);
        QCOMPARE(ReactionKind::emojiFor("mind_blown"), QString::fromUtf8("\U0001F92F"));
        // A key outside the vocabulary gives an empty string and no error.
        QCOMPARE(ReactionKind::emojiFor("heart"), QString());
    }

    // The vote is stored under "topic_" and the id, so topic 42 gives 1 and not the -1 of
    // comment_42. Topic 4 must not match "topic_42", and a topic without an entry gives 0.
    void topicVoteLooksUpItsOwnKey()
    {
        const auto r = decodeJson<MyVotesResponse>(R"({"votes": {"topic_42": 1, "comment_42": -1}})");
        QCOMPARE(r.topicVote(42), 1);
        QCOMPARE(r.topicVote(4), 0);
        QCOMPARE(decodeJson<MyVotesResponse>(R"({"votes": {}})").topicVote(42), 0);
    }
};

QTEST_GUILESS_MAIN(TestReplyRecords)
#include "tst_replyrecords.moc"
