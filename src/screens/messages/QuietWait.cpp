/*
 * Awaits the clock's sleep, swallowing only CancelledError; other exceptions reach the caller.
 */
#include "QuietWait.h"

#include "AppError.h"
#include "Clock.h"

QCoro::Task<void> waitQuietly(Clock *clock, std::chrono::milliseconds ms, CancelToken token)
{
    try {
        co_await clock->sleep(ms, token);
    } catch (const CancelledError &) {
    }
}
