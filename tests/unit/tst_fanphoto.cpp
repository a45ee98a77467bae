/*
 * Checks how photo and photo comment JSON is decoded: which keys must be present, which may be
 * missing, and how a failed decode is reported. Constant sample objects at the top are altered one
 * key at a time, turned into bytes and decoded, so a row differs from a good input in a single
 * place. The outcome tables compare a short text naming the kind of failure and the path to it.
 * The remaining tests decode single values and compare their fields, equality and hashes.
 */
#include "DecodeOutcome.h"
#include "FanPhoto.h"
#include "PhotoComment.h"
#include "PhotoCommentsResponse.h"
#include "PhotosResponse.h"

#include <QJsonArray>
#include <QSet>
#include <QtTest>

namespace {

// Has a value for each photo field the tests know. equalityCoversEveryField_data walks these keys,
// so a new field is covered only once it is added here, as a string or an integer, the two kinds
// that loop can alter.
const QJsonObject fullPhoto{{"id", 5},
                            {"uid", "0017"},
                            {"displayName", "Mira"},
                            {"photoUrl", "/fan/5.jpg"},
                            {"caption", "Front row"},
                            {"thumbUrl", "/fan/5_t.jpg"},
                            {"origUrl", "https://cdn.example.org/5.jpg"},
                            {"origWidth", 4000},
                            {"origHeight", 3000},
                            {"uploadedAt", "2024-05-01 18:30:05"},
                            {"viewCount", 17},
                            {"handle", "mira"}};
const QJsonObject minimalPhoto{{"id", 5}, {"uid", "0017"}};
const QJsonObject minimalComment{{"id", 1}, {"uid", "u"}, {"body", "Nice"}};

// The total of 31 differs on purpose from the length of the list, as it is carried as sent and not
// checked against the photos.
const QJsonObject photoPage{{"photos", QJsonArray{minimalPhoto}}, {"hasMore", true}, {"total", 31}};

// Places the photo under test after a good one. An error must therefore name "Index 1", which
// shows that the path reports the real position and that decoding went past the first element.
QByteArray photoList(const QJsonObject &photo)
{
    return jsonBytes(withKey(photoPage, "photos", QJsonArray{minimalPhoto, photo}));
}

QByteArray commentList(const QJsonObject &comment)
{
    return jsonBytes(QJsonObject{{"comments", QJsonArray{minimalComment, comment}}});
}

} // namespace

class TestFanPhoto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullPhotoDecodes()
    {
        const auto p = decodeJson<FanPhoto>(jsonBytes(fullPhoto));
        QCOMPARE(p.id, 5);
        // The leading zeros survive because uid is text; read as a number it would be 17.
        QCOMPARE(p.uid, "0017");
        QCOMPARE(p.displayName, "Mira");
        QCOMPARE(p.photoUrl, "/fan/5.jpg");
        QCOMPARE(p.caption, "Front row");
        QCOMPARE(p.thumbUrl, "/fan/5_t.jpg");
        QCOMPARE(p.origUrl, "https://cdn.example.org/5.jpg");
        QCOMPARE(p.origWidth, 4000);
        QCOMPARE(p.origHeight, 3000);
        QCOMPARE(p.uploadedAt, "2024-05-01 18:30:05");
        QCOMPARE(p.viewCount, 17);
        QCOMPARE(p.handle, "mira");
    }

    void minimalPhotoHasNoDefaults()
    {
        // An optional field holding null decodes like one whose key is missing, without an error.
        const auto p = decodeJson<FanPhoto>(jsonBytes(withKey(minimalPhoto, "viewCount", QJsonValue::Null)));
        QVERIFY(!p.displayName && !p.photoUrl && !p.caption && !p.thumbUrl && !p.origUrl);
        QVERIFY(!p.origWidth && !p.origHeight && !p.uploadedAt && !p.handle);
        QVERIFY(!p.viewCount); // not 0
        // Keys match by exact spelling. An unknown key such as display_name is ignored, so the
        // field stays absent.
        QVERIFY(!decodeJson<FanPhoto>(jsonBytes(withKey(minimalPhoto, "display_name", "Mira"))).displayName);
    }

    // An outcome is "ok", or a failure kind, a colon and the dotted path to the key.
    // QJsonValue::Undefined removes a key, which gives "missing", while a null in a required field
    // gives "null".
    void photoOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("full") << photoList(fullPhoto) << "ok";
        QTest::newRow("no photos") << jsonBytes(withKey(photoPage, "photos", QJsonValue::Undefined))
                                   << "missing:photos";
        QTest::newRow("no hasMore") << jsonBytes(withKey(photoPage, "hasMore", QJsonValue::Undefined))
                                    << "missing:hasMore";
        QTest::newRow("no total") << jsonBytes(withKey(photoPage, "total", QJsonValue::Undefined))
                                  << "missing:total";
        QTest::newRow("null total") << jsonBytes(withKey(photoPage, "total", QJsonValue::Null))
                                    << "null:total";
        QTest::newRow("no uid") << photoList(withKey(fullPhoto, "uid", QJsonValue::Undefined))
                                << "missing:photos.Index 1.uid";
        // Text is not converted to a number, even when it holds only digits. The next row shows
        // that an optional field of the wrong kind fails too instead of reading as absent.
        QTest::newRow("id as text") << photoList(withKey(fullPhoto, "id", "5")) << "type:photos.Index 1.id";
        QTest::newRow("width as text")
            << photoList(withKey(fullPhoto, "origWidth", "4000")) << "type:photos.Index 1.origWidth";
    }

    void photoOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<PhotosResponse>(json), outcome);
    }

    // Yields 23 rows: twelve keys changed, ten of them also removed, and the caption row at the
    // end.
    void equalityCoversEveryField_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("other");
        for (auto it = fullPhoto.begin(); it != fullPhoto.end(); ++it) {
            // The new value keeps its JSON kind so that it still decodes: "Front row" becomes
            // "Front rowx" and 4000 becomes 4001.
            const QJsonValue changed =
                it->isString() ? QJsonValue(it->toString() + "x") : QJsonValue(it->toInteger() + 1);
            QTest::newRow(qPrintable(it.key() + " changed")) << it.key() << changed;
            // Without id or uid the photo would not decode at all, leaving nothing to compare.
            if (it.key() != "id" && it.key() != "uid")
                QTest::newRow(qPrintable(it.key() + " absent"))
                    << it.key() << QJsonValue(QJsonValue::Undefined);
        }
        QTest::newRow("empty caption is not absent") << QString("caption") << QJsonValue("");
    }

    void equalityCoversEveryField()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, other);
        const auto a = decodeJson<FanPhoto>(jsonBytes(fullPhoto));
        const auto b = decodeJson<FanPhoto>(jsonBytes(withKey(fullPhoto, key, other)));
        QVERIFY(a == decodeJson<FanPhoto>(jsonBytes(fullPhoto)));
        // Equal photos must hash alike, or a QSet could store the same photo twice.
        QCOMPARE(qHash(a), qHash(decodeJson<FanPhoto>(jsonBytes(fullPhoto))));
        QVERIFY(!(a == b));
        if (key != "id")
            QCOMPARE(a.id, b.id); // same identity, different value
        // Both photos stay in the set although they usually share id 5, because equality looks at
        // the whole value and not at the id.
        const QSet<FanPhoto> set{a, b};
        QCOMPARE(set.size(), 2);
    }

    // Unequal values may normally share a hash. This asks for more: whether the caption is present
    // has to feed into the hash.
    void emptyCaptionAndAbsentCaptionHashApart()
    {
        const auto absent = decodeJson<FanPhoto>(jsonBytes(minimalPhoto));
        const auto empty = decodeJson<FanPhoto>(jsonBytes(withKey(minimalPhoto, "caption", "")));
        QVERIFY(qHash(absent) != qHash(empty));
    }

    void commentOutcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("minimal") << commentList(minimalComment) << "ok";
        QTest::newRow("no comments") << QByteArray(R"({"count":2})") << "missing:comments";
        // An empty list is a valid response, and the count beside it is not read.
        QTest::newRow("other keys ignored") << QByteArray(R"({"comments":[],"count":0})") << "ok";
        QTest::newRow("no body") << commentList(withKey(minimalComment, "body", QJsonValue::Undefined))
                                 << "missing:comments.Index 1.body";
        QTest::newRow("null body") << commentList(withKey(minimalComment, "body", QJsonValue::Null))
                                   << "null:comments.Index 1.body";
        QTest::newRow("numeric uid") << commentList(withKey(minimalComment, "uid", 3))
                                     << "type:comments.Index 1.uid";
    }

    void commentOutcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<PhotoCommentsResponse>(json), outcome);
    }

    void pageKeepsItsValues()
    {
        const auto page = decodeJson<PhotosResponse>(photoList(fullPhoto));
        QCOMPARE(page.photos.size(), 2);
        // The full photo sits at position 1 because photoList puts the minimal one first.
        QCOMPARE(page.photos.at(1), decodeJson<FanPhoto>(jsonBytes(fullPhoto)));
        QVERIFY(page.hasMore);
        QCOMPARE(page.total, 31);
    }

    void fullComment()
    {
        const auto c = decodeJson<PhotoComment>(
            R"({"id": 3, "uid": "u9", "displayName": "Kai", "photoUrl": "/avatars/u9.png", "body": "Wow",
                "createdAt": "2024-05-01T18:30:05Z"})");
        QCOMPARE(c.id, 3);
        QCOMPARE(c.uid, "u9");
        QCOMPARE(c.displayName, "Kai");
        QCOMPARE(c.photoUrl, "/avatars/u9.png");
        QCOMPARE(c.body, "Wow");
        // The time stays the text that was sent; it is not parsed into a date.
        QCOMPARE(c.createdAt, "2024-05-01T18:30:05Z");
        QVERIFY(!decodeJson<PhotoComment>(jsonBytes(minimalComment)).createdAt);
    }
};

QTEST_GUILESS_MAIN(TestFanPhoto)
#include "tst_fanphoto.moc"
