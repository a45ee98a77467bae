#pragma once

#include "CancelToken.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <functional>
#include <map>
#include <optional>
#include <qcorotask.h>

// Every wait of the app (debounces, polling, heartbeats, Retry-After) goes through a Clock,
// so tests advance time instead of sleeping.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;    // wall-clock time
    virtual qint64 elapsedMs() const = 0; // monotonic

    // Runs `wake` after `ms`; returns an id for cancel(). `wake` is never run after cancel(id).
    virtual quint64 schedule(qint64 ms, std::function<void()> wake) = 0;
    virtual void cancel(quint64 id) = 0;

    // Suspends for `ms` (no wait when ms <= 0 beyond one pass through the clock).
    // Throws CancelledError when `token` is cancelled first.
    QCoro::Task<void> sleep(std::chrono::milliseconds ms, CancelToken token = {});
};

// The real clock: a timer per wait.
class SystemClock : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;
    QDateTime now() const override;
    qint64 elapsedMs() const override;
    quint64 schedule(qint64 ms, std::function<void()> wake) override;
    void cancel(quint64 id) override;
    // How the pending wait `id` is timed; absent once it has run or been cancelled.
    std::optional<Qt::TimerType> timerType(quint64 id) const;

    static SystemClock *instance();

private:
    QElapsedTimer m_elapsed;
    quint64 m_nextId = 1;
    std::map<quint64, QPointer<QTimer>> m_timers;
};

// A clock for tests: time moves only in advance().
class ManualClock : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    QDateTime now() const override;
    qint64 elapsedMs() const override { return m_elapsed; }
    quint64 schedule(qint64 ms, std::function<void()> wake) override;
    void cancel(quint64 id) override;

    // Moves time forward, running every wait that falls due in order of due time.
    void advance(qint64 ms);
    void advance(std::chrono::milliseconds ms) { advance(ms.count()); }
    int pendingCount() const { return int(m_entries.size()); }
    // Milliseconds from now until the earliest pending wait, or -1.
    qint64 nextDueIn() const;

private:
    struct Entry
    {
        qint64 due;
        quint64 id;
        std::function<void()> wake;
    };
    QDateTime m_start;
    qint64 m_elapsed = 0;
    quint64 m_nextId = 1;
    std::vector<Entry> m_entries;
};
