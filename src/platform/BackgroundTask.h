#pragma once

#include <QCoreApplication>
#include <QThread>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

namespace BackgroundTaskDetail {

template <typename T> struct State
{
    std::optional<T> value;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
};

// Resumed on the main thread by the event posted when the job ends; the post can only be
// handled after the awaiting coroutine has suspended, so no wake-up is ever lost.
template <typename T> struct Awaiter
{
    std::shared_ptr<State<T>> state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { state->waiter = h; }
    void await_resume() const {}
};

} // namespace BackgroundTaskDetail

// Runs `job` on a thread of its own and resumes the caller on the main thread with its result or
// its exception. The job must touch no state of the main thread. Upkeep runs at low priority;
// work the member waits for (reading a chosen file) at normal priority.
template <typename T>
QCoro::Task<T> runInBackground(std::function<T()> job, QThread::Priority priority = QThread::LowPriority)
{
    auto state = std::make_shared<BackgroundTaskDetail::State<T>>();
    QThread *thread = QThread::create([state, job = std::move(job)] {
        try {
            state->value.emplace(job());
        } catch (...) {
            state->error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                if (state->waiter)
                    state->waiter.resume();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(priority);
    BackgroundTaskDetail::Awaiter<T> awaiter{state};
    co_await awaiter;
    if (state->error)
        std::rethrow_exception(state->error);
    co_return std::move(*state->value);
}
