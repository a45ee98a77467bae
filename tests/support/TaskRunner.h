#pragma once

#include "AppError.h"

#include <exception>
#include <memory>
#include <optional>
#include <qcorotask.h>

// Starts a task without waiting for it, so a test can run several at once and watch them
// finish (QTRY_VERIFY(outcome->done)).
template <typename T> struct Outcome
{
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
    QString errorText() const { return error ? errorDescription(error) : QString(); }
    template <typename E> bool failedWith() const
    {
        if (!error)
            return false;
        try {
            std::rethrow_exception(error);
        } catch (const E &) {
            return true;
        } catch (...) {
            return false;
        }
    }
};

namespace detail {
template <typename T> QCoro::Task<void> runInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
} // namespace detail

template <typename T> std::shared_ptr<Outcome<T>> startTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    detail::runInto(std::move(task), outcome);
    return outcome;
}

// Runs a void task to its end and returns the text of what it threw (empty when it succeeded).
// QCoro::waitFor never returns from a task that throws.
inline QString failureOf(QCoro::Task<void> task)
{
    auto wrapped = [](QCoro::Task<void> inner) -> QCoro::Task<QString> {
        try {
            co_await std::move(inner);
        } catch (...) {
            co_return errorDescription(std::current_exception());
        }
        co_return QString();
    };
    return QCoro::waitFor(wrapped(std::move(task)));
}
