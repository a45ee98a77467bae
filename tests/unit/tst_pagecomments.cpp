/*
 * Checks the decoding of page comment replies and the exact bytes of the bodies that post or
 * delete a comment. Decoding faults go through decodeOutcome, which turns each result into a short
 * text with the key path. For the bodies, the table itself calls encodeBody and the slot only
 * compares bytes.
 */
#include "APIClient.h"
#include "DecodeOutcome.h"
#include "DeletePageCommentRequest.h"
#include "PageCommentsResponse.h"
#include "PostPageCommentRequest.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// parent_id and photo_url are left out on purpose: a comment must decode without them.
const QJsonObject minimalComment{
    {"id", 7}, {"uid", "u-1"}, {"display_name", "Ana"}, {"body", "Great set"}, {"created_at", "yesterday"}};

// Puts the comment under test after a good one, so its faults are reported at "comments.Index 1".
QByteArray reply(const QJsonObject &comment)
{
    return jsonBytes(QJsonObject{{"comments", QJsonArray{minimalComment, comment}}, {"total", 2}});
}

} // namespace

class TestPageComments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullReply()
    {
        const auto r = decodeJson<PageCommentsResponse>(
            R"({"comments": [{"id": 7, "uid": "0099", "display_name": "Ana", "photo_url": "/a/7.png",
                "body": "Great set", "created_at": "2024-05-01 18:30:05", "likes": 3},
                {"id": 8, "parent_id": 7, "uid": "u-2", "display_name": "Bo", "body": "Agreed",
                 "created_at": "not a date"}], "total": 9})");
        // The total is taken from the reply and not counted: it is 9 while the list holds two
        // comments.
        QCOMPARE(r.total, 9);
        QCOMPARE(r.comments.size(), 2);
        const PageComment &c = r.comments.at(0);
        QCOMPARE(c.id, 7);
        QVERIFY(!c.parentId);
        QCOMPARE(c.uid, "0099");
        QCOMPARE(c.displayName, "Ana");
        QCOMPARE(c.photoUrl, "/a/7.png");
        QCOMPARE(c.body, "Great set");
        // Unlike a notification's date, created_at stays the text that was sent, so even "not a
        // date" below decodes.
        QCOMPARE(c.createdAt, "2024-05-01 18:30:05");
        QCOMPARE(r.comments.at(1).parentId, 7);
        QCOMPARE(r.comments.at(1).createdAt, "not a date");
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("empty") << QByteArray(R"({"comments": [], "total": 0})") << "ok";
        QTest::newRow("no total") << QByteArray(R"({"comments": []})") << "missing:total";
        QTest::newRow("null total") << QByteArray(R"({"comments": [], "total": null})") << "null:total";
        QTest::newRow("comments not a list")
            << QByteArray(R"({"comments": {}, "total": 0})") << "type:comments";
        QTest::newRow("minimal comment") << reply(minimalComment) << "ok";
        // A null parent counts as no parent, the same as an absent key.
        QTest::newRow("null parent") << reply(withKey(minimalComment, "parent_id", QJsonValue::Null)) << "ok";
        QTest::newRow("no display name")
            << reply(withKey(minimalComment, "display_name", QJsonValue::Undefined))
            << "missing:comments.Index 1.display_name";
        // Digits in quotes are not turned into a number.
        QTest::newRow("id as digits")
            << reply(withKey(minimalComment, "id", "7")) << "type:comments.Index 1.id";
        // 1.5 is a JSON number but not a whole one, so it is "corrupt" and not a "type" fault, and
        // it is not rounded.
        QTest::newRow("fractional parent")
            << reply(withKey(minimalComment, "parent_id", 1.5)) << "corrupt:comments.Index 1.parent_id";
        QTest::newRow("null body") << reply(withKey(minimalComment, "body", QJsonValue::Null))
                                   << "null:comments.Index 1.body";
        // Although any text will do for created_at, a number will not.
        QTest::newRow("numeric time")
            << reply(withKey(minimalComment, "created_at", 1714588205)) << "type:comments.Index 1.created_at";
    }

    void outcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<PageCommentsResponse>(json), outcome);
    }

    // Decoding stops at the first missing key, so the order of the reads decides the outcome. The
    // second input lacks both body and display_name and must report body; reordering the reads in
    // PageComment changes these results.
    void missingKeysReportedInReadOrder()
    {
        // "uid" and "body" are read before "display_name".
        QCOMPARE(decodeOutcome<PageComment>(R"({"id": 1})"), "missing:uid");
        QCOMPARE(decodeOutcome<PageComment>(R"({"id": 1, "uid": "u", "created_at": "t"})"), "missing:body");
    }

    void bodies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        // With no parent given, parent_id is left out of the body rather than sent as null.
        QTest::newRow("comment on a band page")
            << APIClient::encodeBody(PostPageCommentRequest{"band", 42, "Loud!", std::nullopt})
            << QByteArray(R"({"body":"Loud!","page_id":42,"page_type":"band"})");
        // An empty comment text is still written as "", because only an absent optional drops its
        // key.
        QTest::newRow("reply on a guest page")
            << APIClient::encodeBody(PostPageCommentRequest{"guest", 3, "", 7})
            << QByteArray(R"({"body":"","page_id":3,"page_type":"guest","parent_id":7})");
        QTest::newRow("removal") << APIClient::encodeBody(DeletePageCommentRequest{7})
                                 << QByteArray(R"({"id":7})");
    }

    // Compares raw bytes, so key order and spacing count as well as values.
    void bodies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(bytes, expected);
    }
};

QTEST_GUILESS_MAIN(TestPageComments)
#include "tst_pagecomments.moc"
