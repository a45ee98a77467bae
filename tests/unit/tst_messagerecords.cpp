/*
 * Checks the decoding of conversation lists, message threads and the reply to a sent message. For
 * each kind of reply, one test reads a full document field by field and a table-driven pair
 * compares the decoder's outcome with an expected text: "ok", or missing, null or type plus the
 * path to the key. The helpers at the top build valid replies and place the record under test
 * behind valid ones, so a path must name the right list position as well as the right key. Rows
 * then spoil one key at a time.
 */
#include "ConversationsResponse.h"
#include "DecodeOutcome.h"
#include "SendMessageResponse.h"
#include "ThreadResponse.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Holds no optional keys, so it serves both as the base for the failure rows and as the input that
// shows which fields stay absent.
const QJsonObject minimalConversation{
    {"partner_uid", "0042"},        {"is_online", false},
    {"last_message", "hi"},         {"last_message_at", "2024-05-01 18:30:05"},
    {"last_message_is_mine", true}, {"unread_count", 0}};
// The creation time is deliberately no timestamp: rows built on this message still expect "ok", so
// the decoder must take the field as plain text.
const QJsonObject minimalMessage{{"id", 1},          {"sender_uid", "u"}, {"body", "hey"},
                                 {"is_mine", false}, {"is_read", true},   {"created_at", "just now"}};
const QJsonObject partner{{"uid", "0042"}, {"is_online", true}};

// Places the given conversation second, after a valid one. Errors in it are therefore expected
// under conversations.Index 1, and a decoder that looked only at the first entry would be caught.
QByteArray conversations(const QJsonObject &conversation)
{
    return jsonBytes(
        QJsonObject{{"conversations", QJsonArray{minimalConversation, conversation}}, {"has_more", false}});
}

// Complete thread reply around the given messages. It returns an object rather than bytes so that
// callers can still remove or replace a top-level key before serialising it.
QJsonObject threadReply(const QJsonArray &messages)
{
    return {{"messages", messages},
            {"partner", partner},
            {"is_blocked_by_me", false},
            {"am_i_blocked", false},
            {"has_more", true}};
}

// Places the given message fourth, behind three valid ones, so its errors are expected under
// messages.Index 3. All four may share id 1: the "null episode" row expects "ok" with such a list,
// so repeated ids are no decoding error.
QByteArray threadWith(const QJsonObject &message)
{
    QJsonArray messages{minimalMessage, minimalMessage, minimalMessage, message};
    return jsonBytes(threadReply(messages));
}

} // namespace

class TestMessageRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullConversation()
    {
        const auto r = decodeJson<ConversationsResponse>(R"({"conversations": [{"partner_uid": "0042",
            "partner_handle": "kai", "partner_name": "Kai", "partner_photo": "/k.png", "is_online": true,
            "last_message": "see you", "last_message_at": "2024-05-01 18:30:05", "last_message_is_mine": false,
            "last_message_status": "read", "episode_id": "0099", "unread_count": 3}], "has_more": true})");
        QVERIFY(r.hasMore);
        // A failed comparison returns from the test, so first() is not reached with an empty list.
        QCOMPARE(r.conversations.size(), 1);
        const Conversation &c = r.conversations.first();
        // A conversation has no id of its own in the JSON; id() must give the partner's uid.
        QCOMPARE(c.id(), "0042");
        QCOMPARE(c.partnerHandle, "kai");
        QCOMPARE(c.partnerName, "Kai");
        QCOMPARE(c.partnerPhoto, "/k.png");
        QVERIFY(c.isOnline);
        QCOMPARE(c.lastMessage, "see you");
        QCOMPARE(c.lastMessageAt, "2024-05-01 18:30:05");
        QVERIFY(!c.lastMessageIsMine);
        QCOMPARE(c.lastMessageStatus, "read");
        QCOMPARE(c.episodeID, "0099");
        QCOMPARE(c.unreadCount, 3);

        // The same record without its optional keys: these five fields must be absent, not empty
        // strings.
        const auto minimal = decodeJson<Conversation>(jsonBytes(minimalConversation));
        QVERIFY(!minimal.partnerHandle && !minimal.partnerName && !minimal.partnerPhoto);
        QVERIFY(!minimal.lastMessageStatus && !minimal.episodeID);
    }

    void conversationOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        // Required keys, each tried twice: left out and set to null. The two cases have different
        // outcomes, so "unread_count" gives missing:conversations.Index 1.unread_count in one row
        // and null:conversations.Index 1.unread_count in the other.
        for (const char *key :
             {"unread_count", "is_online", "last_message", "last_message_at", "last_message_is_mine"}) {
            QTest::newRow(qPrintable(QStringLiteral("no %1").arg(key)))
                << conversations(withKey(minimalConversation, key, QJsonValue::Undefined))
                << QStringLiteral("missing:conversations.Index 1.%1").arg(key);
            QTest::newRow(qPrintable(QStringLiteral("null %1").arg(key)))
                << conversations(withKey(minimalConversation, key, QJsonValue::Null))
                << QStringLiteral("null:conversations.Index 1.%1").arg(key);
        }
        // Numbers are not taken as booleans, nor, in the next row, as text.
        QTest::newRow("online as number") << conversations(withKey(minimalConversation, "is_online", 1))
                                          << "type:conversations.Index 1.is_online";
        QTest::newRow("numeric partner uid") << conversations(withKey(minimalConversation, "partner_uid", 42))
                                             << "type:conversations.Index 1.partner_uid";
        // An empty list is a valid answer, but the list being empty does not excuse a missing
        // has_more, as the next row shows.
        QTest::newRow("empty list") << QByteArray(R"({"conversations": [], "has_more": false})") << "ok";
        QTest::newRow("no has_more") << QByteArray(R"({"conversations": []})") << "missing:has_more";
    }

    void conversationOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<ConversationsResponse>(json), outcome);
    }

    void fullThread()
    {
        // "later" and "not a date at all" stand where times are expected. Both must come through
        // unchanged, which shows that decoding does not parse or check dates.
        const auto r = decodeJson<ThreadResponse>(R"({"messages": [{"id": 5, "sender_uid": "0042",
            "body": "look", "is_mine": false, "is_read": false, "status": "delivered",
            "delivered_at": "2024-05-01 18:30:06", "episode_id": "0099",
            "episode": {"title": "Ep 99", "thumbnail": "/img/99.jpg"},
            "reactions": [{"uid": "me", "reaction": "fire"}, {"uid": "0042", "reaction": "heart"}],
            "was_edited": true, "edited_at": "later", "created_at": "not a date at all"}],
            "partner": {"uid": "0042", "handle": "kai", "display_name": "Kai", "photo_url": "/k.png",
                        "is_online": false, "last_seen": "2024-05-01 18:00:00"},
            "is_blocked_by_me": true, "am_i_blocked": false, "has_more": true})");
        QVERIFY(r.isBlockedByMe && !r.amIBlocked && r.hasMore);
        QCOMPARE(r.partner.uid, "0042");
        QCOMPARE(r.partner.handle, "kai");
        QCOMPARE(r.partner.displayName, "Kai");
        QCOMPARE(r.partner.photoURL, "/k.png");
        QVERIFY(!r.partner.isOnline);
        QCOMPARE(r.partner.lastSeen, "2024-05-01 18:00:00");
        QCOMPARE(r.messages.size(), 1);
        const Message &m = r.messages.first();
        QCOMPARE(m.id, 5);
        QCOMPARE(m.senderUID, "0042");
        QCOMPARE(m.body, "look");
        QVERIFY(!m.isMine && !m.isRead);
        QCOMPARE(m.status, "delivered");
        QCOMPARE(m.deliveredAt, "2024-05-01 18:30:06");
        QCOMPARE(m.episodeID, "0099");
        QCOMPARE(m.episode->title, "Ep 99");
        QCOMPARE(m.episode->thumbnail, "/img/99.jpg");
        // The size is compared first so that at(1) below is within range; it also shows that the
        // order of the reactions is kept.
        QCOMPARE(m.reactions->size(), 2);
        QCOMPARE(m.reactions->at(1).reaction, "heart");
        QCOMPARE(m.wasEdited, true);
        QCOMPARE(m.editedAt, "later");
        QCOMPARE(m.createdAt, "not a date at all");
    }

    void reactionListStaysAbsentUnlessSent()
    {
        // Null counts as not sent. The three fields checked after it are missing from the JSON
        // altogether and must be absent as well.
        const auto absent =
            decodeJson<Message>(jsonBytes(withKey(minimalMessage, "reactions", QJsonValue::Null)));
        QVERIFY(!absent.reactions);
        QVERIFY(!absent.wasEdited && !absent.episode && !absent.status);
        // An empty array differs from no array: the list exists and has no entries. Code that
        // merges the two cases would fail here.
        const auto empty = decodeJson<Message>(jsonBytes(withKey(minimalMessage, "reactions", QJsonArray{})));
        QVERIFY(empty.reactions && empty.reactions->isEmpty());
    }

    void threadOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("no messages") << jsonBytes(threadReply({})) << "ok";
        QTest::newRow("fourth message without body")
            << threadWith(withKey(minimalMessage, "body", QJsonValue::Undefined))
            << "missing:messages.Index 3.body";
        QTest::newRow("mine as number")
            << threadWith(withKey(minimalMessage, "is_mine", 0)) << "type:messages.Index 3.is_mine";
        // Null is accepted for an optional object, but once an object is sent its own required
        // keys apply: the empty episode in the next row fails on its title.
        QTest::newRow("null episode")
            << threadWith(withKey(minimalMessage, "episode", QJsonValue::Null)) << "ok";
        QTest::newRow("episode without title")
            << threadWith(withKey(minimalMessage, "episode", QJsonObject{}))
            << "missing:messages.Index 3.episode.title";
        // Lists inside lists add one position per level, here message 3 and its reaction 0.
        QTest::newRow("reaction without uid")
            << threadWith(withKey(minimalMessage, "reactions", QJsonArray{QJsonObject{{"reaction", "fire"}}}))
            << "missing:messages.Index 3.reactions.Index 0.uid";
        QTest::newRow("no created_at")
            << threadWith(withKey(minimalMessage, "created_at", QJsonValue::Undefined))
            << "missing:messages.Index 3.created_at";
        // Being optional covers absence and null only; a value of the wrong type is still an
        // error.
        QTest::newRow("numeric episode id")
            << threadWith(withKey(minimalMessage, "episode_id", 99)) << "type:messages.Index 3.episode_id";
        // These keys sit at the top level, so their paths have no prefix. For "partner", itself an
        // object, the path stops at the key and does not name a field inside it.
        for (const char *key : {"has_more", "is_blocked_by_me", "am_i_blocked", "partner"}) {
            QTest::newRow(qPrintable(QStringLiteral("no %1").arg(key)))
                << jsonBytes(withKey(threadReply({}), key, QJsonValue::Undefined))
                << QStringLiteral("missing:%1").arg(key);
            QTest::newRow(qPrintable(QStringLiteral("null %1").arg(key)))
                << jsonBytes(withKey(threadReply({}), key, QJsonValue::Null))
                << QStringLiteral("null:%1").arg(key);
        }
        // Two nested calls: the inner one spoils the partner, the outer one puts it back into the
        // reply.
        QTest::newRow("partner online as number")
            << jsonBytes(withKey(threadReply({}), "partner", withKey(partner, "is_online", 1)))
            << "type:partner.is_online";
    }

    void threadOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<ThreadResponse>(json), outcome);
    }

    void sentMessage()
    {
        const auto r = decodeJson<SendMessageResponse>(
            R"({"ok": true, "message": {"id": 77, "body": "yo", "episode_id": "0099", "created_at": "any text"}})");
        QVERIFY(r.ok);
        QCOMPARE(r.message.id, 77);
        QCOMPARE(r.message.body, "yo");
        QCOMPARE(r.message.episodeID, "0099");
        QCOMPARE(r.message.createdAt, "any text");
        // Decodes the inner record by itself. Empty text is a valid body and creation time, while
        // a null episode id leaves the field absent.
        QVERIFY(!decodeJson<SentMessage>(R"({"id": 1, "body": "", "episode_id": null, "created_at": ""})")
                     .episodeID);
    }

    void sentMessageOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("numeric episode id")
            << QByteArray(
                   R"({"ok": true, "message": {"id": 1, "body": "", "episode_id": 9, "created_at": ""}})")
            << "type:message.episode_id";
        // Text is not converted to a number, even when it holds only digits.
        QTest::newRow("id as text")
            << QByteArray(R"({"ok": true, "message": {"id": "1", "body": "", "created_at": ""}})")
            << "type:message.id";
        QTest::newRow("no ok") << QByteArray(R"({"message": {"id": 1, "body": "", "created_at": ""}})")
                               << "missing:ok";
        // The last column is the decoding outcome, not the server's verdict. A reply with ok set
        // to false still decodes, and reading the flag is left to the caller.
        QTest::newRow("ok false")
            << QByteArray(R"({"ok": false, "message": {"id": 1, "body": "", "created_at": ""}})") << "ok";
    }

    void sentMessageOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<SendMessageResponse>(json), outcome);
    }
};

QTEST_GUILESS_MAIN(TestMessageRecords)
#include "tst_messagerecords.moc"
