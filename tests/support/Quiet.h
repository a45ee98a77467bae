#pragma once

#include <QTest>

// For the checks that something does NOT happen: no further request, no late reply applied, no
// second signal. What does happen is waited for on its signal or state (QTRY_*, a spy), never
// for a fixed time; only "nothing more" needs one.
namespace Quiet {

// How long "nothing more" is watched for. Everything a test sets off here runs on this thread
// against the loopback fake site: a request reaches it and its answer comes back within a few
// milliseconds, and what an answer sets off (a queued call, a zero timer, the next request)
// follows within a few turns of the event loop. 50 ms is many times that on a loaded machine,
// and the manual clock stands still meanwhile, so no timed rule fires during it.
inline constexpr int kWatchMs = 50;

// Runs the event loop for that long, for the check that follows to see that nothing happened.
inline void watch()
{
    QTest::qWait(kWatchMs);
}

} // namespace Quiet
