#pragma once

#include "CancelToken.h"

#include <chrono>
#include <qcorotask.h>

class Clock;

// One wait of a loop or debounce that its token may end early: a cancelled wait returns rather
// than throws, and the caller checks the token after it.
QCoro::Task<void> waitQuietly(Clock *clock, std::chrono::milliseconds ms, CancelToken token);
