/*
 * Runs waits against real timers or against a time moved by hand. sleep() suspends a coroutine on
 * an awaiter that registers with both the clock and the cancel token; whichever comes first
 * withdraws the other and resumes the coroutine. SystemClock keeps one QTimer per pending wait,
 * while ManualClock keeps entries that advance() runs inside the caller's call. In both, a wait
 * leaves its container before its wake runs, so a wake may schedule or cancel other waits.
 */
#include "Clock.h"

#include "AppError.h"

#include <algorithm>

namespace {

// Named-local awaiter (see the style guide): resumed once, by the clock or by cancellation.
struct SleepAwaiter
{
    Clock *clock;
    qint64 ms;
    CancelToken token;
    quint64 timerId = 0;
    int cancelId = 0;
    bool cancelled = false;

    bool await_ready() const noexcept { return token.isCancelled(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        // Neither clock here runs the wake inside schedule(), so cancelId is set before the wake
        // reads it.
        timerId = clock->schedule(ms, [this, h] {
            // The token may outlive this sleep, so its callback, which points at this awaiter, has
            // to go before the coroutine resumes. With a default token the id is 0 and this does
            // nothing.
            token.removeCallback(cancelId);
            h.resume();
        });
        cancelId = token.onCancel([this, h] {
            clock->cancel(timerId);
            cancelled = true;
            h.resume();
        });
    }
    void await_resume() const
    {
        // The flag stays false when await_ready() skipped the suspension, so the token is asked as
        // well.
        if (cancelled || token.isCancelled())
            throw CancelledError();
    }
};

} // namespace

QCoro::Task<void> Clock::sleep(std::chrono::milliseconds ms, CancelToken token)
{
    SleepAwaiter awaiter{this, std::max<qint64>(0, ms.count()), std::move(token)};
    co_await awaiter;
}

SystemClock::SystemClock()
{
    m_elapsed.start();
}

SystemClock::~SystemClock()
{
    for (auto &[id, timer] : m_timers)
        delete timer.data();
}

SystemClock *SystemClock::instance()
{
    static SystemClock clock;
    return &clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::elapsedMs() const
{
    return m_elapsed.elapsed();
}

quint64 SystemClock::schedule(qint64 ms, std::function<void()> wake)
{
    const quint64 id = m_nextId++;
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    // A coarse timer may end a long wait 5% early (a 15 s reload after 14.25 s).
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, wake = std::move(wake)]() mutable {
        m_timers.erase(id);
        // Deleted later because this lambda belongs to the timer's connection and is still
        // running.
        timer->deleteLater();
        auto f = std::move(wake);
        f();
    });
    m_timers.emplace(id, timer);
    timer->start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    return id;
}

std::optional<Qt::TimerType> SystemClock::timerType(quint64 id) const
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end() || !it->second)
        return std::nullopt;
    return it->second->timerType();
}

void SystemClock::cancel(quint64 id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    if (it->second) {
        it->second->stop();
        it->second->deleteLater();
    }
    m_timers.erase(it);
}

ManualClock::ManualClock(QDateTime start) : m_start(std::move(start)) {}

QDateTime ManualClock::now() const
{
    return m_start.addMSecs(m_elapsed);
}

quint64 ManualClock::schedule(qint64 ms, std::function<void()> wake)
{
    const quint64 id = m_nextId++;
    m_entries.push_back({m_elapsed + std::max<qint64>(0, ms), id, std::move(wake)});
    return id;
}

void ManualClock::cancel(quint64 id)
{
    std::erase_if(m_entries, [id](const Entry &e) { return e.id == id; });
}

qint64 ManualClock::nextDueIn() const
{
    if (m_entries.empty())
        return -1;
    auto it = std::min_element(m_entries.begin(), m_entries.end(),
                               [](const Entry &a, const Entry &b) { return a.due < b.due; });
    return it->due - m_elapsed;
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_elapsed + std::max<qint64>(0, ms);
    for (;;) {
        // Earliest due first; equal due times run in the order they were scheduled.
        auto it = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            return a.due < b.due || (a.due == b.due && a.id < b.id);
        });
        if (it == m_entries.end() || it->due > target)
            break;
        // Time stands at the due moment while the wake runs. With waits due at 100 and 300,
        // advance(250) from 0 runs the first at 100 and ends at 250, leaving nextDueIn() at 50.
        m_elapsed = std::max(m_elapsed, it->due);
        auto wake = std::move(it->wake);
        m_entries.erase(it);
        wake();
    }
    m_elapsed = target;
}
