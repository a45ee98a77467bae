#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in build-fuzz/ and runs each for a while
# (default 30 s each: tools/run-fuzzers.sh [seconds]). A target that breaks leaves the input in
# build-fuzz/findings/ and makes the run fail. Needs clang and its fuzzer runtime
# (Debian: clang libclang-rt-14-dev); not part of the test run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"
jobs="${FUZZ_BUILD_JOBS:-3}"

if ! command -v clang++ >/dev/null; then
  echo "run-fuzzers: clang++ is not installed (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 1
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "run-fuzzers: clang++ cannot build with -fsanitize=fuzzer (Debian: apt-get install libclang-rt-14-dev)" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF >/dev/null
targets=(markup records dates multipart)
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# Seeds: the local site's replies for the decoders, a sample of each form for the others.
mkdir -p "$build/corpus" "$build/findings"
for t in "${targets[@]}"; do mkdir -p "$build/corpus/$t"; done
find "$root/tools/fakesite/data/api" -name '*.json' -exec cp -n {} "$build/corpus/records/" \;
printf '2024-05-01T18:30:05.250Z' >"$build/corpus/dates/fraction"
printf '2024-05-01T18:30:05+02:00' >"$build/corpus/dates/offset"
printf '2024-05-01 18:30:05' >"$build/corpus/dates/plain"
printf '### Setlist **night two**\n> `riff` {red}x{/red} @MetalFan https://x.org/a\n| a | b |\n```\ncode\n```\n' \
  >"$build/corpus/markup/sample"

failed=()
for t in "${targets[@]}"; do
  echo "== fuzz_$t for ${seconds} s"
  if ! (cd "$build/findings" && "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 \
        -artifact_prefix="$build/findings/$t-" -print_final_stats=1 "$build/corpus/$t"); then
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzzers: broken by an input: ${failed[*]} (see $build/findings)" >&2
  exit 1
fi
echo "run-fuzzers: no target broke"
