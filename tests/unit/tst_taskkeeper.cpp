// The keeper of a list screen's tasks: the load its view's appearance started ends with the
// view unless a member's load has taken the line, and the model goes once the member's last
// task has ended.
#include "TaskKeeper.h"

#include <QPointer>
#include <QtTest>
#include <qcorosignal.h>

// What a task waits for, opened by the test.
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

namespace {

// A task that runs until `gate` opens.
QCoro::Task<void> waitFor(Gate *gate)
{
    co_await qCoro(gate, &Gate::opened);
}

// Runs what is due now: queued calls and deferred deletions.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestTaskKeeper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void retiringEndsTheAppearanceLoad_data();
    void retiringEndsTheAppearanceLoad();
    void ownerGoesWithItsLastTask();
};

void TestTaskKeeper::retiringEndsTheAppearanceLoad_data()
{
    QTest::addColumn<bool>("memberLoadFollows");
    QTest::addColumn<bool>("appearanceStillCurrent");
    QTest::addColumn<bool>("memberStillCurrent");
    QTest::newRow("appearance load alone") << false << false << false;
    QTest::newRow("a member's load took the line") << true << false << true;
}

void TestTaskKeeper::retiringEndsTheAppearanceLoad()
{
    QFETCH(bool, memberLoadFollows);
    QFETCH(bool, appearanceStillCurrent);
    QFETCH(bool, memberStillCurrent);
    QObject owner;
    TaskKeeper keeper(&owner);
    quint64 line = 0;
    const quint64 appearance = keeper.appear(line);
    QCOMPARE(appearance, line);
    const quint64 member = memberLoadFollows ? ++line : 0;

    keeper.retire(line);
    QVERIFY(keeper.isRetired());
    QCOMPARE(appearance == line, appearanceStillCurrent);
    QCOMPARE(member == line, memberStillCurrent);
    // A second retire changes nothing.
    const quint64 after = line;
    keeper.retire(line);
    QCOMPARE(line, after);
}

void TestTaskKeeper::ownerGoesWithItsLastTask()
{
    Gate first;
    Gate second;
    QPointer<QObject> owner = new QObject;
    TaskKeeper *keeper = new TaskKeeper(owner);
    connect(owner, &QObject::destroyed, [keeper] { delete keeper; });
    keeper->start(waitFor(&first));
    keeper->start(waitFor(&second));
    keeper->retire();
    settle();
    QVERIFY(owner); // two tasks still run
    Q_EMIT first.opened();
    settle();
    QVERIFY(owner); // one still runs
    Q_EMIT second.opened();
    QTRY_VERIFY(!owner);
}

QTEST_GUILESS_MAIN(TestTaskKeeper)
#include "tst_taskkeeper.moc"
