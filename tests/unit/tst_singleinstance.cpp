/*
 * Checks the hand-over of links between two starts of the program, with both ends living in this
 * one process. The first instance listens under a name, the second forwards its links there, and a
 * signal spy on the first shows what arrived. Nothing arrives until the event loop runs, so the
 * checks wait with QTRY_COMPARE.
 */
#include "SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondStartHandsOverLinks();
    void nobodyRunning();
    void peerWithoutEndIsDropped();
};

void TestSingleInstance::secondStartHandsOverLinks()
{
    // A fresh random name for each test keeps it apart from other tests and from a running
    // program.
    const QString name = QStringLiteral("velmora-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    QVERIFY(first.listen());
    QSignalSpy spy(&first, &SingleInstance::linksReceived);
    SingleInstance second(name);
    QVERIFY(second.forwardToRunning({"https://velmora.example/bands/x", "https://velmora.example/guests/y"}));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toStringList(),
             QStringList({"https://velmora.example/bands/x", "https://velmora.example/guests/y"}));
}

void TestSingleInstance::nobodyRunning()
{
    SingleInstance lone(QStringLiteral("velmora-test-") + QUuid::createUuid().toString(QUuid::Id128));
    QVERIFY(!lone.forwardToRunning({"https://velmora.example/bands/x"}, 200));
    // A failed forward must leave the name free for this instance to take.
    QVERIFY(lone.listen());
}

void TestSingleInstance::peerWithoutEndIsDropped()
{
    const QString name = QStringLiteral("velmora-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    QVERIFY(first.listen());
    QSignalSpy spy(&first, &SingleInstance::linksReceived);

    // A local program that keeps writing one line and never ends it.
    QLocalSocket peer;
    peer.connectToServer(first.serverName());
    QVERIFY(peer.waitForConnected(1000));
    const QByteArray chunk(16 * 1024, 'x');
    qint64 written = 0;
    const bool dropped = QTest::qWaitFor(
        [&] {
            if (peer.state() != QLocalSocket::ConnectedState)
                return true;
            // Queues more only once less than one 16 KiB chunk is waiting, so the peer's own
            // buffer stays small while the listener decides when to hang up.
            if (peer.bytesToWrite() < chunk.size())
                written += peer.write(chunk);
            return false;
        },
        10000);
    QVERIFY2(dropped, qPrintable(QStringLiteral("still connected after %1 bytes").arg(written)));
    QCOMPARE(spy.count(), 0);

    // The next start is still heard.
    SingleInstance second(name);
    QVERIFY(second.forwardToRunning({"https://velmora.example/bands/x"}));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toStringList(), QStringList({"https://velmora.example/bands/x"}));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
