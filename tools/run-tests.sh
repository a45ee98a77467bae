#!/usr/bin/env bash
# Builds and runs the tests (no display needed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build"
# The QML lint: any warning fails the run.
cmake --build "$root/build" --target all_qmllint
cd "$root/build"
ctest --output-on-failure -j "$(nproc)"
