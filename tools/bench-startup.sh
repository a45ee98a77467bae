#!/usr/bin/env bash
# Time to the first rendered frame and resident memory of the app, side by side with a bare
# Qt Quick Controls window, under Xvfb, and the app's CPU use once idle (between its polls of
# the site). Needs a build with -DVELMORA_BENCHMARKS=ON.
#   tools/bench-startup.sh [BUILD_DIR] [RUNS]
# Times count from exec (tests/bench/timed_exec prints the clock Qt's "%{time boot}" reads;
# "%{time process}" would count from the first log message). The first frame is the first one
# the render thread draws: its first pass, made before the window is ready, draws nothing and
# is not counted. Each program runs once unmeasured first, so both meet the driver's shader
# cache as a second start would.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-5}"
work="$(mktemp -d)"
source "$root/tools/local-site.sh"
start_local_site "$build" "$work"

measure() { # prints "first-frame-ms rss-kib"
  local log="$work/log"
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  QT_MESSAGE_PATTERN='%{time boot} %{message}' \
  QT_LOGGING_RULES='qt.scenegraph.time.renderloop.debug=true;qt.scenegraph.renderloop.debug=true' \
    "$build/tests/bench/timed_exec" "$@" >"$log" 2>&1 &
  local pid=$!
  sleep 4
  local rss
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null || true
  awk -v rss="$rss" '
    $1 == "exec" { start = $2 }
    /skipping render/ { skipped = 1 }
    /frame rendered/ { if (skipped) { skipped = 0; next } printf "%.0f %s\n", ($1 - start) * 1000, rss; exit }
  ' "$log"
}

idle() { # prints the app's CPU share, all threads, over 10 s from 5 s after its start
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local before after
  before=$(awk '{print $14 + $15}' /proc/$pid/stat)
  sleep 10
  after=$(awk '{print $14 + $15}' /proc/$pid/stat)
  kill $pid; wait $pid 2>/dev/null || true
  awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f\n", 100 * ticks / hz / 10 }'
}

export -f measure
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
  set -e
  work='$work'
  build='$build'
  $(declare -f measure idle)
  measure '$build/tests/bench/bare_window' >/dev/null
  measure '$build/velmora' >/dev/null
  for i in \$(seq $runs); do
    echo bare \$(measure '$build/tests/bench/bare_window')
    echo app \$(measure '$build/velmora')
  done
  echo idle \$(idle '$build/velmora')
" | awk '
  $1 == "idle" { idle = $2; next }
  { t[$1]+=$2; m[$1]+=$3; n[$1]++ }
  END {
    printf "bare window: first frame %.0f ms, RSS %.0f MiB\n", t["bare"]/n["bare"], m["bare"]/n["bare"]/1024
    printf "Velmora:     first frame %.0f ms, RSS %.0f MiB\n", t["app"]/n["app"], m["app"]/n["app"]/1024
    printf "ratios: first frame %.2fx, memory %.2fx\n", (t["app"]/n["app"])/(t["bare"]/n["bare"]), (m["app"]/n["app"])/(m["bare"]/n["bare"])
    printf "Velmora idle: %.2f %% CPU\n", idle
  }'
