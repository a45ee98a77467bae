#pragma once

#include <exception>
#include <qcorotask.h>

// What a task threw, if anything (a Task cannot hold an exception_ptr as its value).
struct TaskError
{
    std::exception_ptr error;
};

// QCoro 0.8's waitFor() never returns when the task throws, so tests wait through this.
template <typename T> QCoro::Task<TaskError> caughtError(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (...) {
        co_return TaskError{std::current_exception()};
    }
    co_return TaskError{};
}

// Runs the task to its end and returns what it threw (null on success).
template <typename T> std::exception_ptr taskOutcome(QCoro::Task<T> task)
{
    return QCoro::waitFor(caughtError(std::move(task))).error;
}
