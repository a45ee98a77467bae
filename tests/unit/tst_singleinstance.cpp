#include "SingleInstance.h"

#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondStartHandsOverLinks();
    void nobodyRunning();
};

void TestSingleInstance::secondStartHandsOverLinks()
{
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
    QVERIFY(lone.listen());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
