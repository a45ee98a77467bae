#!/usr/bin/env bash
# Builds and runs the tests (no display needed). The sources must be clang-formatted and include
# no header through "../" first, and any compiler warning in our code fails the build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/check-format.sh"
bash "$root/tools/check-includes.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON >/dev/null
cmake --build "$root/build"
# The QML lint: any warning fails the run.
cmake --build "$root/build" --target all_qmllint
cd "$root/build"
ctest --output-on-failure -j "$(nproc)"
