/*
 * Checks how JSON text becomes a user profile with its badges, and how the decoder reports input
 * it rejects. Two tests decode a valid document and compare fields; the outcome test is
 * table-driven, with a _data method whose rows Qt Test feeds one by one to the method of the same
 * name. An outcome is "ok" or a kind (missing, null, type) followed by the dotted path to the
 * offending key. Most rows change one small valid profile in a single place, so the reported path
 * can be pinned exactly.
 */
#include "DecodeOutcome.h"
#include "UserProfileResponse.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Smallest profile the rows expect to decode as "ok". Rows work on changed copies of it, so a key
// added or removed here shifts the meaning of nearly the whole table.
const QJsonObject minimalProfile{
    {"uid", "u-1"}, {"follower_count", 0}, {"following_count", 0}, {"badges", QJsonArray{}}};

// Gives badges with just a type and a label, numbered from zero: badges(5) ends with b4 and B4. A
// count of zero or less yields an empty list.
QJsonArray badges(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"badge_type", QStringLiteral("b%1").arg(i)},
                                {"label", QStringLiteral("B%1").arg(i)}});
    return list;
}

} // namespace

class TestMemberRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullProfile()
    {
        // The uid is text because a number would lose its leading zeros. Two unknown keys, one
        // inside the profile and one beside it, must be skipped without an error.
        const auto r = decodeJson<UserProfileResponse>(R"({"profile": {
            "uid": "0042", "handle": "riffmaster", "display_name": "Riff Master",
            "photo_url": "/avatars/42.jpg", "bio": "Loud.", "favorite_band": "Iron Lung",
            "favorite_genre": "Doom", "follower_count": 12, "following_count": 3, "deleted": false,
            "badges": [{"badge_type": "og", "label": "OG", "icon": "*", "color": "ff8800",
                        "desc": "Early member", "earned_at": "2024-01-02 03:04:05"}],
            "unknown_key": [1, 2]}, "extra": true})");
        const UserProfile &p = r.profile;
        QCOMPARE(p.uid, "0042");
        QCOMPARE(p.handle, "riffmaster");
        QCOMPARE(p.displayName, "Riff Master");
        QCOMPARE(p.photoURL, "/avatars/42.jpg");
        QCOMPARE(p.bio, "Loud.");
        QCOMPARE(p.favoriteBand, "Iron Lung");
        QCOMPARE(p.favoriteGenre, "Doom");
        QCOMPARE(p.followerCount, 12);
        QCOMPARE(p.followingCount, 3);
        QCOMPARE(p.deleted, false);
        QCOMPARE(p.badges.size(), 1);
        const Badge &b = p.badges.first();
        QCOMPARE(b.badgeType, "og");
        QCOMPARE(b.label, "OG");
        QCOMPARE(b.icon, "*");
        QCOMPARE(b.color, "ff8800");
        QCOMPARE(b.desc, "Early member");
        QCOMPARE(b.earnedAt, "2024-01-02 03:04:05");
    }

    void minimalProfileLeavesOptionalsAbsent()
    {
        // Decodes a profile without its wrapper. The handle is sent as null and the other optional
        // texts are not sent at all; both ways must leave the field absent.
        const auto p =
            decodeJson<UserProfile>(jsonBytes(withKey(minimalProfile, "handle", QJsonValue::Null)));
        QCOMPARE(p.uid, "u-1");
        QVERIFY(!p.handle && !p.displayName && !p.photoURL && !p.bio && !p.favoriteBand && !p.favoriteGenre);
        QVERIFY(!p.deleted);
        QVERIFY(p.badges.isEmpty());
    }

    void profileOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        // Puts the profile under "profile", which is why the paths expected by these rows start
        // with that name.
        const auto row = [](const char *name, const QJsonObject &profile, const char *outcome) {
            QTest::newRow(name) << jsonBytes(QJsonObject{{"profile", profile}})
                                << QString::fromLatin1(outcome);
        };
        row("minimal", minimalProfile, "ok");
        row("no uid", withKey(minimalProfile, "uid", QJsonValue::Undefined), "missing:profile.uid");
        row("numeric uid", withKey(minimalProfile, "uid", 42), "type:profile.uid");
        row("no badges", withKey(minimalProfile, "badges", QJsonValue::Undefined), "missing:profile.badges");
        row("null badges", withKey(minimalProfile, "badges", QJsonValue::Null), "null:profile.badges");
        row("digits as follower count", withKey(minimalProfile, "follower_count", "12"),
            "type:profile.follower_count");
        row("null following count", withKey(minimalProfile, "following_count", QJsonValue::Null),
            "null:profile.following_count");
        row("deleted true", withKey(minimalProfile, "deleted", true), "ok");
        row("deleted as number", withKey(minimalProfile, "deleted", 1), "type:profile.deleted");
        row("any colour text",
            withKey(minimalProfile, "badges",
                    QJsonArray{QJsonObject{{"badge_type", "x"}, {"label", "X"}, {"color", "not a colour"}}}),
            "ok");
        QJsonArray five = badges(5);
        // Positions in a path count from zero, so the third badge is reported as Index 2. Its four
        // neighbours are complete and must not be blamed.
        five[2] = QJsonObject{{"badge_type", "b2"}};
        row("third of five badges lacks label", withKey(minimalProfile, "badges", five),
            "missing:profile.badges.Index 2.label");
        row("badge without type", withKey(minimalProfile, "badges", QJsonArray{QJsonObject{{"label", "X"}}}),
            "missing:profile.badges.Index 0.badge_type");
        QJsonObject camel = withKey(minimalProfile, "follower_count", QJsonValue::Undefined);
        // The count is now present only in camelCase, so the snake_case key must still be reported
        // as missing.
        camel.insert("followerCount", 5);
        camel.insert("displayName", "Camel");
        row("camelCase keys are not read", camel, "missing:profile.follower_count");
        // The last two rows need a different top level, so they bypass the helper that adds the
        // wrapper.
        QTest::newRow("profile at the top level") << jsonBytes(minimalProfile) << "missing:profile";
        QTest::newRow("null profile") << QByteArray(R"({"profile": null})") << "null:profile";
    }

    void profileOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<UserProfileResponse>(json), outcome);
    }
};

QTEST_GUILESS_MAIN(TestMemberRecords)
#include "tst_memberrecords.moc"
