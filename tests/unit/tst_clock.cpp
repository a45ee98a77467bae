#include "AppError.h"
#include "Clock.h"
#include "TaskRunner.h"

#include <QtTest>

namespace {
QCoro::Task<int> sleepThenReturn(Clock *clock, int ms, int value, CancelToken token)
{
    co_await clock->sleep(std::chrono::milliseconds(ms), token);
    co_return value;
}
} // namespace

class TestClock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wakesInDueOrder();
    void cancelledSleepThrows();
    void systemClockSleeps();
};

void TestClock::wakesInDueOrder()
{
    ManualClock clock;
    QList<int> order;
    clock.schedule(300, [&] { order << 3; });
    clock.schedule(100, [&] {
        order << 1;
        clock.schedule(50, [&] { order << 2; }); // scheduled while advancing, due at 150
    });
    clock.schedule(300, [&] { order << 4; }); // same due time: order of scheduling
    const quint64 dropped = clock.schedule(200, [&] { order << 99; });
    clock.cancel(dropped);
    clock.advance(299);
    QCOMPARE(order, QList<int>({1, 2}));
    QCOMPARE(clock.nextDueIn(), 1);
    clock.advance(1);
    QCOMPARE(order, QList<int>({1, 2, 3, 4}));
    QCOMPARE(clock.pendingCount(), 0);
    QCOMPARE(clock.elapsedMs(), 300);
}

void TestClock::cancelledSleepThrows()
{
    ManualClock clock;
    const CancelToken token = CancelToken::create();
    auto running = startTask(sleepThenReturn(&clock, 1000, 7, token));
    auto other = startTask(sleepThenReturn(&clock, 1000, 8, CancelToken()));
    QCOMPARE(clock.pendingCount(), 2);
    token.cancel();
    QVERIFY(running->done);
    QVERIFY(running->failedWith<CancelledError>());
    QCOMPARE(clock.pendingCount(), 1);
    clock.advance(1000);
    QVERIFY(other->done);
    QCOMPARE(other->value.value_or(0), 8);

    // Already cancelled: no wait at all.
    auto late = startTask(sleepThenReturn(&clock, 1000, 9, token));
    QVERIFY(late->done && late->failedWith<CancelledError>());
}

void TestClock::systemClockSleeps()
{
    SystemClock clock;
    auto running = startTask(sleepThenReturn(&clock, 1, 5, CancelToken()));
    QTRY_VERIFY(running->done);
    QCOMPARE(running->value.value_or(0), 5);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
