#!/usr/bin/env bash
# Builds the app and every test with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs the whole suite there: any report ends its program with an error, so its
# test fails. Arguments go to ctest (say, `-R tst_messagesview`); JOBS sets the build's jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-asan"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Line tables only: a report's stack still names file and line, while full debug info would make
# every test program several hundred megabytes.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
    -DVELMORA_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${JOBS:-3}"

# Leaks are not looked for: Qt, fontconfig and the web engine keep memory to the end of every
# QML program, and as those libraries have no frame pointers a leak's stack stops at their
# first frame, so no suppression of theirs could be told from one that hides a leak of ours.
# Stack use after return stays on: it catches a coroutine that keeps a reference into a frame
# that is gone. The programs that open web views relax one check, for the web engine's own
# library (tests/CMakeLists.txt).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# A test function may take several times its usual time here (QtTest stops one after 5 min).
export QTEST_FUNCTION_TIMEOUT=900000
cd "$build"
ctest -j3 --output-on-failure "$@"
