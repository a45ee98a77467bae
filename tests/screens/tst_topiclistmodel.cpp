/*
 * Checks the values a topic list model gives for its rows and how it treats repeated topics and
 * selection. One test is table-driven: Qt Test runs the data function first, then calls the test
 * once per table row, each time with a new clock, model and JSON record. The other builds a list
 * in three steps and watches the change signals. Both fix the time at noon UTC on 1 June 2026, so
 * relative times don't depend on when the tests run.
 */
#include "Clock.h"
#include "TopicListModel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// What each topic row shows, read from the record.
class TestTopicListModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowTexts_data()
    {
        // Column names and types must match the QFETCH calls in rowTexts.
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QVariant>("expected");
        // A non-empty fields fragment must end with a comma, because rowTexts puts it directly
        // before the "id" key.
        const auto row = [](const char *name, const char *fields, const char *role,
                            const QVariant &expected) {
            QTest::newRow(name) << QByteArray(fields) << QByteArray(role) << expected;
        };
        row("no names", "", "authorName", "Anonymous");
        row("handle only", R"("handle": "kai",)", "authorName", "kai");
        // Only a missing or null display name falls back to the handle; an empty string counts as
        // a value.
        row("empty display name kept", R"("handle": "kai", "display_name": "",)", "authorName", "");
        row("null display name", R"("handle": "kai", "display_name": null,)", "authorName", "kai");
        row("bot uid", R"("uid": "bot_news",)", "isBot", true);
        row("capital Bot uid", R"("uid": "Bot1",)", "isBot", false);
        row("bot flag", R"("uid": "u9", "is_bot": true,)", "isBot", true);
        row("bot flag false", R"("uid": "u9", "is_bot": false,)", "isBot", false);
        row("no star when absent", "", "isTopContributor", false);
        row("star", R"("is_top_contributor": true,)", "isTopContributor", true);
        row("no category: no capsule", "", "categoryLabel", "");
        row("no category: general bar", "", "barCategory", "general");
        row("hot take", R"("category": "hot_take",)", "categoryLabel", "Hot Take");
        row("hot take bar", R"("category": "hot_take",)", "barCategory", "hot_take");
        // Activity one minute before the clock's noon must not win: creation at 09:00 gives 3h.
        row("time from creation", R"("last_activity_at": "2026-06-01T11:59:00Z",)", "timeText", "3h ago");
        row("site avatar", R"("photo_url": "/a.png",)", "avatar", QUrl("https://velmora.example/a.png"));
        row("no avatar", "", "avatar", QUrl());
        row("negative score", R"("vote_score": -3,)", "voteScore", -3);
        // Counts reach the row as text with every digit, which a double would round.
        row("largest score", R"("vote_score": 9223372036854775807,)", "voteScoreText", "9223372036854775807");
        row("smallest score", R"("vote_score": -9223372036854775808,)", "voteScoreText",
            "-9223372036854775808");
        row("largest comment count", R"("comment_count": 9223372036854775807,)", "commentCountText",
            "9223372036854775807");
        row("largest view count", R"("view_count": 9223372036854775807,)", "viewCountText",
            "9223372036854775807");
        row("empty preview", R"("body_preview": "",)", "preview", "");
    }

    void rowTexts()
    {
        QFETCH(QByteArray, fields);
        QFETCH(QByteArray, role);
        QFETCH(QVariant, expected);
        QByteArray json = "{" + fields + R"("id": 1, "title": "T", "created_at": "2026-06-01T09:00:00Z")";
        // Adds a default uid only when the row brings none, so the key never appears twice.
        if (!fields.contains("\"uid\""))
            json += R"(, "uid": "u1")";
        json += "}";
        ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
        TopicListModel model(&clock, QUrl("https://velmora.example"));
        // Attached before the first setTopics, so it also checks the signals of that reset or
        // insert and reports faults as test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTopics({decodeJson<VazaVarTopic>(json)});
        // QHash::key returns 0 for a name it can't find, so a mistyped role stops at the next
        // check.
        const int r = model.roleNames().key(role);
        QVERIFY(r != 0);
        QCOMPARE(model.index(0).data(r), expected);
    }

    void duplicatesAndSelection()
    {
        ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
        TopicListModel model(&clock, QUrl("https://velmora.example"));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto t = [](int id) {
            return decodeJson<VazaVarTopic>(
                QString(R"({"id": %1, "uid": "u", "title": "T", "created_at": "2026-06-01T09:00:00Z"})")
                    .arg(id)
                    .toUtf8());
        };
        model.setTopics({t(1), t(2)});
        // With the prepend below, the order becomes 9, 1, 2, 2, 3: the repeat is kept, giving five
        // rows with topic 2 at rows 2 and 3.
        model.append({t(2), t(3)}); // a topic that moved across the page boundary
        model.prepend(t(9));
        QCOMPARE(model.rowCount(), 5);
        // Created after the list is filled, so it counts only signals from the selection.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setSelectedTopicId(2);
        QCOMPARE(changed.size(), 2); // both entries of topic 2
        QVERIFY(model.index(2).data(TopicListModel::IsSelectedRole).toBool());
        QVERIFY(model.index(3).data(TopicListModel::IsSelectedRole).toBool());
        QVERIFY(!model.index(0).data(TopicListModel::IsSelectedRole).toBool());
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTopicListModel)
#include "tst_topiclistmodel.moc"
