#include "MainWindowFixture.h"
#include "PictureNetworkAccess.h"
#include "StreamingServer.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QtTest>

// The site's pictures as the app's QML engine loads them: a picture larger than the limit, or
// without end, fails and stops arriving; an ordinary one shows; nothing but http(s) is fetched.
class TestPictureLoading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void oversizedPictureFails_data();
    void oversizedPictureFails();
    void picturesWithinTheLimitLoad_data();
    void picturesWithinTheLimitLoad();
    void otherSchemesAreRefused_data();
    void otherSchemesAreRefused();

private:
    QTemporaryDir m_config;
};

namespace {

constexpr qint64 kLimit = PictureNetworkAccessManager::kDefaultMaxReplyBytes;

// Image.status
enum Status { Null, Ready, Loading, Error };

std::unique_ptr<QObject> loadImage(QQmlEngine &engine, const QUrl &source)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { asynchronous: true }\n", QUrl());
    std::unique_ptr<QObject> object(component.createWithInitialProperties({{"source", source}}));
    if (!object)
        qWarning().noquote() << component.errorString();
    return object;
}

QByteArray pngBytes()
{
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void TestPictureLoading::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestPictureLoading::oversizedPictureFails_data()
{
    QTest::addColumn<qint64>("fillerBytes");
    QTest::addColumn<qint64>("stallAfter");
    // The size is announced: nothing need arrive for the load to end.
    QTest::newRow("announced past the limit") << kLimit + 1 << qint64(0);
    QTest::newRow("announced far past the limit") << (qint64(1) << 40) << qint64(0);
    // No size, and bytes without end (held after a while, so that an unbounded load waits
    // instead of taking all memory).
    QTest::newRow("without end") << qint64(-1) << 4 * kLimit;
}

void TestPictureLoading::oversizedPictureFails()
{
    QFETCH(qint64, fillerBytes);
    QFETCH(qint64, stallAfter);
    MainWindowFixture f;
    StreamingServer server({.contentType = "image/png",
                            .head = pngBytes(),
                            .fillerBytes = fillerBytes,
                            .stallAfter = stallAfter});
    QVERIFY(server.start());
    auto image = loadImage(f.engine, server.baseUrl().resolved(QUrl("/pictures/band.png")));
    QVERIFY(image);
    QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), int(Error), 20000);
    // Taken off the line: the limit, the room the reply keeps past it, and what the
    // connection's buffers hold besides (about 24 MiB in all here).
    QVERIFY2(server.bytesSent() < kLimit + (qint64(16) << 20), QByteArray::number(server.bytesSent()));
    QTRY_VERIFY(!server.hasOpenConnection());
    // The next picture still loads.
    f.site.setReply("GET", "/pictures/next.png",
                    FakeReply{200, pngBytes()}.withHeader("Content-Type", "image/png"));
    auto next = loadImage(f.engine, f.site.baseUrl().resolved(QUrl("/pictures/next.png")));
    QTRY_COMPARE(next->property("status").toInt(), int(Ready));
}

void TestPictureLoading::picturesWithinTheLimitLoad_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("small") << qint64(0);
    QTest::newRow("at the limit") << kLimit;
}

void TestPictureLoading::picturesWithinTheLimitLoad()
{
    QFETCH(qint64, size);
    MainWindowFixture f;
    QByteArray body = pngBytes();
    if (size > body.size())
        body.append(size - body.size(), '\0'); // after the picture's end, which readers ignore
    f.site.setReply("GET", "/pictures/guest.png",
                    FakeReply{200, body}.withHeader("Content-Type", "image/png"));
    auto image = loadImage(f.engine, f.site.baseUrl().resolved(QUrl("/pictures/guest.png")));
    QVERIFY(image);
    QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), int(Ready), 20000);
    QCOMPARE(image->property("sourceSize").toSize(), QSize(12, 7));
}

void TestPictureLoading::otherSchemesAreRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << "file://%1";
    QTest::newRow("data") << "data:image/png;base64,%2";
}

void TestPictureLoading::otherSchemesAreRefused()
{
    QFETCH(QString, address);
    MainWindowFixture f;
    QFile file(f.dir.filePath("local.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pngBytes());
    file.close();
    const QUrl url(QString(address)
                       .replace("%1", file.fileName())
                       .replace("%2", QString::fromLatin1(pngBytes().toBase64())));
    std::unique_ptr<QNetworkReply> reply(f.engine.networkAccessManager()->get(QNetworkRequest(url)));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait());
    QCOMPARE(reply->error(), QNetworkReply::ProtocolUnknownError);
    QVERIFY(reply->readAll().isEmpty());
}

QTEST_MAIN(TestPictureLoading)
#include "tst_pictureloading.moc"
