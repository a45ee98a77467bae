/*
 * Checks that a video wrapped under the key video decodes into VideoDetailResponse, and that
 * decodeOutcome turns each failure into one text made of its kind and the full path from the outer
 * object.
 */
#include "DecodeOutcome.h"
#include "VideoDetailResponse.h"

#include <QtTest>

class TestVideoDetailResponse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wrapsOneEpisode()
    {
        const auto r = decodeJson<VideoDetailResponse>(
            R"({"video": {"id": "0042", "title": "Episode 12", "bands": [{"slug": "iron-lantern", "name": "Iron Lantern"}]}, "ok": true})");
        QCOMPARE(r.video.id, "0042");
        QCOMPARE(r.video.title, "Episode 12");
        QVERIFY(r.video.bands);
        QCOMPARE(r.video.bands->size(), 1);
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("null video") << QByteArray(R"({"video": null})") << "null:video";
        // A video's own keys at the top level do not stand in for the wrapper.
        QTest::newRow("no video") << QByteArray(R"({"id": "0042", "title": "Episode 12"})")
                                  << "missing:video";
        QTest::newRow("video breaks its rules")
            << QByteArray(R"({"video": {"id": 42, "title": "Episode 12"}})") << "type:video.id";
        // The missing key is appended to the path of the object lacking it: video.bands.Index 0,
        // then name.
        QTest::newRow("bad band") << QByteArray(
                                         R"({"video": {"id": "1", "title": "t", "bands": [{"slug": "s"}]}})")
                                  << "missing:video.bands.Index 0.name";
    }

    void outcomes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, outcome);
        QCOMPARE(decodeOutcome<VideoDetailResponse>(json), outcome);
    }
};

QTEST_GUILESS_MAIN(TestVideoDetailResponse)
#include "tst_videodetailresponse.moc"
