/*
 * Checks how notification JSON decodes into records, and how the settings record is encoded back
 * into JSON. The sample objects are valid input; withKey changes one key of a sample, and page()
 * wraps the result in a list reply. The table-driven slots hand the bytes to decodeOutcome and
 * compare its short text: "ok", or the kind of fault, a colon and the path to the key. The
 * remaining slots mostly use decodeJson and look at the fields, or at the DecodingError it throws.
 */
#include "APIClient.h"
#include "DecodeOutcome.h"
#include "NotificationListResponse.h"
#include "NotificationSettings.h"
#include "UnreadCountResponse.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Has no key beyond these three, so a page that decodes with it shows that the other fields may be
// left out.
const QJsonObject minimalNotification{{"id", 1}, {"type", "reply"}, {"is_read", false}};
// Rows spoil one key of this complete object at a time, so a fault can only come from the key
// under test.
const QJsonObject allOn{{"notify_replies", true},
                        {"notify_likes", true},
                        {"notify_mentions", true},
                        {"notify_admin", true},
                        {"notify_follows", true}};

// The notification under test goes second, after a good one. Indexes count from zero, so its
// faults read "notifications.Index 1.<key>", and one bad entry fails the whole page instead of
// being dropped.
QByteArray page(const QJsonObject &notification)
{
    return jsonBytes(
        QJsonObject{{"notifications", QJsonArray{minimalNotification, notification}}, {"has_more", true}});
}

} // namespace

// Qt Test runs the private slots by itself. A slot whose name ends in _data fills a table, and the
// slot with the same name without that ending runs once for each row.
class TestNotificationRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The reply also carries "extra", a nested value that no field takes up; it must not stop the
    // decode.
    void fullPage()
    {
        const auto r =
            decodeJson<NotificationListResponse>(R"({"notifications": [{"id": 31, "type": "mention",
            "actor_name": "Kai", "actor_photo": "/k.png", "target_type": "vazavar_comment", "target_id": 12,
            "context_id": "0077", "context_title": "Best riff?", "body_preview": "@you look",
            "milestone": 100, "is_read": true, "created_at": "2024-05-01 18:30:05",
            "url": "/vazavar/77", "extra": {"deep": [1]}}], "has_more": false})");
        QVERIFY(!r.hasMore);
        QCOMPARE(r.notifications.size(), 1);
        const AppNotification &n = r.notifications.first();
        QCOMPARE(n.id, 31);
        QCOMPARE(n.type, "mention");
        QCOMPARE(n.actorName, "Kai");
        QCOMPARE(n.actorPhoto, "/k.png");
        QCOMPARE(n.targetType, "vazavar_comment");
        QCOMPARE(n.targetId, 12);
        // Context ids are text: read as a number, "0077" would lose its leading zeros.
        QCOMPARE(n.contextId, "0077");
        QCOMPARE(n.contextTitle, "Best riff?");
        QCOMPARE(n.bodyPreview, "@you look");
        QCOMPARE(n.milestone, 100);
        QVERIFY(n.isRead);
        // The text names no time zone and must be taken as UTC. Read as local time, it would give
        // another instant wherever the local offset is not zero.
        QCOMPARE(n.createdAt, QDateTime(QDate(2024, 5, 1), QTime(18, 30, 5), Qt::UTC));
        QCOMPARE(n.url, "/vazavar/77");

        // created_at is null here while the other optional keys are absent; both forms must leave
        // the field empty.
        const auto minimal = decodeJson<AppNotification>(
            jsonBytes(withKey(minimalNotification, "created_at", QJsonValue::Null)));
        QVERIFY(!minimal.actorName && !minimal.actorPhoto && !minimal.targetType && !minimal.targetId);
        QVERIFY(!minimal.contextId && !minimal.contextTitle && !minimal.bodyPreview && !minimal.milestone);
        QVERIFY(!minimal.createdAt && !minimal.url);
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        // The type is plain text to the decoder, so a kind it has never seen does not cost the
        // reader the page.
        QTest::newRow("unknown type") << page(withKey(minimalNotification, "type", "brand_new_kind")) << "ok";
        // "corrupt" means the JSON type was right but the content could not be used. The number in
        // the next row is already the wrong JSON type, so it gives "type" instead.
        QTest::newRow("bad date") << page(withKey(minimalNotification, "created_at", "May 1st"))
                                  << "corrupt:notifications.Index 1.created_at";
        QTest::newRow("numeric date") << page(withKey(minimalNotification, "created_at", 1714588205))
                                      << "type:notifications.Index 1.created_at";
        // Nothing is converted between text and numbers: target_id must be a number, and
        // context_id, two rows down, must be text.
        QTest::newRow("target id as text") << page(withKey(minimalNotification, "target_id", "12"))
                                           << "type:notifications.Index 1.target_id";
        QTest::newRow("context id as number") << page(withKey(minimalNotification, "context_id", 12))
                                              << "type:notifications.Index 1.context_id";
        // Setting a key to Undefined removes it from a QJsonObject, which is how a row makes a key
        // missing rather than null.
        QTest::newRow("no is_read") << page(withKey(minimalNotification, "is_read", QJsonValue::Undefined))
                                    << "missing:notifications.Index 1.is_read";
        QTest::newRow("is_read as number")
            << page(withKey(minimalNotification, "is_read", 0)) << "type:notifications.Index 1.is_read";
        QTest::newRow("empty last page") << QByteArray(R"({"notifications": [], "has_more": false})") << "ok";
        // A required key that is absent and one that is null are told apart, as "missing" and
        // "null".
        QTest::newRow("no has_more") << QByteArray(R"({"notifications": []})") << "missing:has_more";
        QTest::newRow("null has_more")
            << QByteArray(R"({"notifications": [], "has_more": null})") << "null:has_more";
    }

    void outcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<NotificationListResponse>(json), outcome);
    }

    void badDateDescription()
    {
        try {
            (void)decodeJson<NotificationListResponse>(
                page(withKey(minimalNotification, "created_at", "May 1st")));
            // Without this line the slot would pass when the bad date decodes, because the catch
            // block would never run.
            QFAIL("decoded");
        } catch (const DecodingError &e) {
            QCOMPARE(e.description(), "Cannot parse date: May 1st");
        }
    }

    // A missing count is an error and not zero, and "4" as text is refused.
    void unreadCount()
    {
        QCOMPARE(decodeJson<UnreadCountResponse>(R"({"unread": 4})").unread, 4);
        QCOMPARE(decodeOutcome<UnreadCountResponse>("{}"), "missing:unread");
        QCOMPARE(decodeOutcome<UnreadCountResponse>(R"({"unread": "4"})"), "type:unread");
    }

    void settingsDecode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("all on") << jsonBytes(allOn) << "ok";
        // A switch that is missing or null is never filled in with a default; the whole record
        // fails.
        QTest::newRow("no follows") << jsonBytes(withKey(allOn, "notify_follows", QJsonValue::Undefined))
                                    << "missing:notify_follows";
        QTest::newRow("null admin") << jsonBytes(withKey(allOn, "notify_admin", QJsonValue::Null))
                                    << "null:notify_admin";
        QTest::newRow("likes as number")
            << jsonBytes(withKey(allOn, "notify_likes", 1)) << "type:notify_likes";
    }

    void settingsDecode()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<NotificationSettings>(json), outcome);
    }

    // Decodes mixed values, so that an on switch read into an off one would show, then changes one
    // switch and encodes the record.
    void settingsRoundTrip()
    {
        auto s = decodeJson<NotificationSettings>(
            R"({"notify_replies": true, "notify_likes": false, "notify_mentions": true, "notify_admin": false,
                "notify_follows": true})");
        QVERIFY(s.notifyReplies && !s.notifyLikes && s.notifyMentions && !s.notifyAdmin && s.notifyFollows);
        s.notifyLikes = true;
        // The comparison is byte for byte: keys in alphabetical order and no spaces, though the
        // input above began with notify_replies.
        QCOMPARE(
            APIClient::encodeBody(s),
            R"({"notify_admin":false,"notify_follows":true,"notify_likes":true,"notify_mentions":true,"notify_replies":true})");
        // Switches that are off are written as false, not left out.
        QCOMPARE(
            APIClient::encodeBody(NotificationSettings{false, false, false, false, false}),
            R"({"notify_admin":false,"notify_follows":false,"notify_likes":false,"notify_mentions":false,"notify_replies":false})");
    }

    // A body of plain null gives an empty optional, not a record with default values.
    void optionalSettingsAcceptNullBody()
    {
        QVERIFY(!decodeJson<std::optional<NotificationSettings>>("null"));
        QVERIFY(decodeJson<std::optional<NotificationSettings>>(jsonBytes(allOn)));
    }
};

// Starts the tests without a GUI application. The moc include has to follow the class, because a
// Q_OBJECT class defined in a .cpp file needs its generated code compiled in here.
QTEST_GUILESS_MAIN(TestNotificationRecords)
#include "tst_notificationrecords.moc"
