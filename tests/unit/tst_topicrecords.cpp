/*
 * Checks how JSON replies for topic pages, mention searches and handle checks are decoded, and the
 * names of the topic sorts and categories. Well-formed sample objects are declared once, and each
 * failing case changes a single key of them, so the outcome can be traced to that key. The outcome
 * rows carry their decoder as a function pointer, which lets one test function serve three reply
 * types.
 */
#include "DecodeOutcome.h"
#include "MentionSuggestion.h"
#include "TopicSort.h"
#include "TopicsResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// These four keys are enough for a topic to decode.
const QJsonObject minimalTopic{
    {"id", 1}, {"uid", "u"}, {"title", "T"}, {"created_at", "2024-05-01 18:30:05"}};
// The total is deliberately larger than the one topic listed: it is read from its own key and not
// counted.
const QJsonObject page{{"topics", QJsonArray{minimalTopic}}, {"page", 1}, {"pages", 3}, {"total", 41}};
// Without the optional keys, this is also exactly what a bare suggestion must turn into when
// written back as JSON.
const QJsonObject member{{"uid", "u7"}, {"handle", "kai"}};

} // namespace

class TestTopicRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void topicsPage()
    {
        const auto r = decodeJson<TopicsResponse>(jsonBytes(page));
        QCOMPARE(r.topics.size(), 1);
        QCOMPARE(r.topics.first().title, "T");
        QCOMPARE(r.page, 1);
        QCOMPARE(r.pages, 3);
        QCOMPARE(r.total, 41);
    }

    // An outcome is "ok" or a reason, a colon and the path to the key. Array elements appear as
    // "Index N" counted from 0, so a second user without a handle gives "missing:users.Index
    // 1.handle".
    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<DecodeCheck>("check");
        QTest::addColumn<QString>("outcome");
        const auto topics = [](const char *name, const QJsonObject &o, const char *outcome) {
            QTest::newRow(name) << jsonBytes(o)
                                << &decodeOutcome<TopicsResponse> << QString::fromLatin1(outcome);
        };
        topics("page", page, "ok");
        // Undefined stands for a key that is not there and Null for one that is there without a
        // value. The two are told apart, as "missing:" here and "null:" for the total below.
        topics("no topics", withKey(page, "topics", QJsonValue::Undefined), "missing:topics");
        topics("no page", withKey(page, "page", QJsonValue::Undefined), "missing:page");
        topics("no pages", withKey(page, "pages", QJsonValue::Undefined), "missing:pages");
        topics("no total", withKey(page, "total", QJsonValue::Undefined), "missing:total");
        topics("page as text", withKey(page, "page", "1"), "type:page");
        topics("null total", withKey(page, "total", QJsonValue::Null), "null:total");
        topics("topic without title",
               withKey(page, "topics", QJsonArray{withKey(minimalTopic, "title", QJsonValue::Undefined)}),
               "missing:topics.Index 0.title");

        const auto users = [](const char *name, const QJsonArray &list, const char *outcome) {
            QTest::newRow(name) << jsonBytes(QJsonObject{{"users", list}})
                                << &decodeOutcome<MentionSearchResponse> << QString::fromLatin1(outcome);
        };
        // A null display name is accepted, because that key is optional.
        users("users", QJsonArray{member, withKey(member, "display_name", QJsonValue::Null)}, "ok");
        // An empty list is a valid answer, unlike the row "users missing", where the key itself is
        // absent.
        users("no users", {}, "ok");
        users("second user without handle",
              QJsonArray{member, withKey(member, "handle", QJsonValue::Undefined)},
              "missing:users.Index 1.handle");
        users("user without uid", QJsonArray{withKey(member, "uid", QJsonValue::Undefined)},
              "missing:users.Index 0.uid");
        users("numeric uid", QJsonArray{withKey(member, "uid", 7)}, "type:users.Index 0.uid");
        QTest::newRow("users missing")
            << QByteArray("{}") << &decodeOutcome<MentionSearchResponse> << "missing:users";

        const auto check = [](const char *name, const QByteArray &json, const char *outcome) {
            QTest::newRow(name) << json
                                << &decodeOutcome<HandleCheckResponse> << QString::fromLatin1(outcome);
        };
        check("available", R"({"available": true})", "ok");
        check("no available", R"({"ok": true})", "missing:available");
        // A number is not taken for a truth value, not even 1.
        check("available as number", R"({"available": 1})", "type:available");
    }

    void outcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(DecodeCheck, check);
        QFETCH(QString, outcome);
        QCOMPARE(check(json), outcome);
    }

    void handleCheckAnswer()
    {
        QCOMPARE(decodeJson<HandleCheckResponse>(R"({"available": false})").available, false);
        QCOMPARE(decodeJson<HandleCheckResponse>(R"({"available": true})").available, true);
    }

    void suggestionRoundTrip()
    {
        const auto full = decodeJson<MentionSuggestion>(
            R"({"uid": "u7", "handle": "kai", "display_name": "Kai", "photo_url": "/a.png"})");
        QCOMPARE(full.displayName, "Kai");
        QCOMPARE(full.photoUrl, "/a.png");
        QCOMPARE(full.toJson(),
                 (QJsonObject{
                     {"uid", "u7"}, {"handle", "kai"}, {"display_name", "Kai"}, {"photo_url", "/a.png"}}));
        // One optional key is absent and the other null. Both decode to no value, and toJson()
        // leaves both out instead of writing null, so the result equals the two-key object.
        const auto bare =
            decodeJson<MentionSuggestion>(R"({"uid": "u7", "handle": "kai", "photo_url": null})");
        QVERIFY(!bare.displayName && !bare.photoUrl);
        QCOMPARE(bare.toJson(), member);
    }

    void sortsAndCategoriesInChipOrder()
    {
        // The strings are gathered in the order the enum lists return them, so the comparisons
        // below pin the order as well as the spelling. Each value must also survive the way to its
        // raw string and back.
        QStringList sortRaw, sortLabels, categoryRaw, categoryLabels;
        for (TopicSort s : allTopicSorts()) {
            sortRaw << topicSortRawValue(s);
            sortLabels << topicSortLabel(s);
            QCOMPARE(topicSortFromRawValue(topicSortRawValue(s)), s);
        }
        for (TopicCategory c : allTopicCategories()) {
            categoryRaw << topicCategoryRawValue(c);
            categoryLabels << topicCategoryLabel(c);
            QCOMPARE(topicCategoryFromRawValue(topicCategoryRawValue(c)), c);
        }
        QCOMPARE(sortRaw, (QStringList{"recent", "new", "popular", "hot", "active"}));
        QCOMPARE(sortLabels, (QStringList{"Recent", "New", "Popular", "Hot", "Active"}));
        QCOMPARE(categoryRaw, (QStringList{"all", "episodes", "updates"}));
        // Labels cannot be derived from raw values: "all" is shown as "Vaza Var" and "updates" as
        // "Site Updates".
        QCOMPARE(categoryLabels, (QStringList{"Vaza Var", "Episodes", "Site Updates"}));
    }

    void unknownRawValues()
    {
        // "Recent" is the label, and the raw value is "recent". Lookups are case sensitive and
        // give no value for unknown text, with no default sort or category in its place.
        QCOMPARE(topicSortFromRawValue("Recent"), std::nullopt);
        QCOMPARE(topicSortFromRawValue(""), std::nullopt);
        QCOMPARE(topicCategoryFromRawValue("general"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestTopicRecords)
#include "tst_topicrecords.moc"
