/*
 * Tests timed waits on two clocks: ManualClock, whose time moves when a test calls advance, and
 * SystemClock, which needs the event loop to run. Callbacks are scheduled directly or through
 * sleepThenReturn, a coroutine that startTask starts and whose outcome the test reads from the
 * returned handle.
 */
#include "AppError.h"
#include "Clock.h"
#include "TaskRunner.h"

#include <QtTest>

namespace {
// The token is taken by value so that the coroutine keeps its own copy while suspended. The clock
// is a bare pointer and must outlive the task.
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
    void systemClockWaitsArePrecise_data();
    void systemClockWaitsArePrecise();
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
    // This runs the callback due at 100, which schedules another for 100 + 50 = 150, and that one
    // runs within the same call. The two due at 300 are then 1 ms away.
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
    // Cancelling ends the first task without the clock moving and removes its wait, so the count
    // drops from 2 to 1. The task with its own token keeps waiting.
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

void TestClock::systemClockWaitsArePrecise_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::newRow("a debounce") << qint64(400);
    QTest::newRow("the sidebar's first read") << qint64(2'000);
    QTest::newRow("a 15 s reload") << qint64(15'000);
    QTest::newRow("a Retry-After of 120 s") << qint64(120'000);
}

// A coarse timer may wake a long wait 5% early, which the member sees as a reload that comes
// too soon; every wait of the real clock keeps to the millisecond.
void TestClock::systemClockWaitsArePrecise()
{
    QFETCH(qint64, ms);
    SystemClock clock;
    const quint64 id = clock.schedule(ms, [] {});
    // The wait is inspected and cancelled, not sat out, so even the 120 s row ends at once.
    QCOMPARE(clock.timerType(id), std::optional(Qt::PreciseTimer));
    clock.cancel(id);
    QCOMPARE(clock.timerType(id), std::nullopt);
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
