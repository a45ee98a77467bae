#!/usr/bin/env bash
# Start-up of the app side by side with bare Qt Quick Controls windows of its size, under Xvfb,
# signed out, against the local sample site. Needs a build with -DVELMORA_BENCHMARKS=ON.
#   tools/bench-startup.sh [BUILD_DIR] [RUNS]
# Each run starts, one after the other: the bare window without text, the bare window with one
# line of text, the app (Home) and the app's shell alone (VELMORA_BENCH_WITHOUT_HOME: the window
# as it is before Home is built). For each it reads:
#   first   the first frame drawn, counted from exec (tests/bench/timed_exec prints the clock
#           Qt's "%{time boot}" reads). The render thread's first pass, made before the window is
#           ready, draws nothing and is not counted.
#   last    the last start-up frame: the last one drawn before the window stays still for a
#           second (for the app, Home with its pictures drawn; for a bare window, its only one).
#   memory  resident memory 3 s after the first frame.
# The ratios compare the app with the window with text, the floor any window with text has (the
# window without text saves the fonts and the glyph machinery and is a lower floor still).
# Then the CPU the app uses once idle on Home (all threads, over 10 s from 5 s after its start,
# between its polls of the site), beside the bare window with text.
# The measured programs run on two cores (the machine's last two, or VELMORA_BENCH_CPUS), so
# what else runs on the machine weighs on them alike; the load average is printed with each run.
# Each program runs once unmeasured first, so all meet the driver's shader cache as a second
# start would.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-3}"
cpus="${VELMORA_BENCH_CPUS:-$(($(nproc) - 2)),$(($(nproc) - 1))}"
work="$(mktemp -d)"
source "$root/tools/local-site.sh"
start_local_site "$build" "$work"

measure() { # PROGRAM ARGS...: prints "first-ms last-ms rss-kib"
  local log="$work/log"
  : >"$log"
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  QT_MESSAGE_PATTERN='%{time boot} %{message}' \
  QT_LOGGING_RULES='qt.scenegraph.time.renderloop.debug=true;qt.scenegraph.renderloop.debug=true' \
    taskset -c "$cpus" "$build/tests/bench/timed_exec" "$@" >"$log" 2>&1 &
  local pid=$!
  # The frames drawn, in ms from exec.
  frames() {
    awk '
      $1 == "exec" { start = $2 }
      /skipping render/ { skipped = 1 }
      /frame rendered/ { if (skipped) { skipped = 0; next } printf "%.0f\n", ($1 - start) * 1000 }
    ' "$log"
  }
  local i
  for i in $(seq 300); do [ -n "$(frames | head -1)" ] && break; sleep 0.1; done
  sleep 3
  local rss
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  sleep 3
  kill $pid; wait $pid 2>/dev/null || true
  frames | awk -v rss="$rss" '
    NR == 1 { first = $1 }
    !done && NR > 1 && $1 - last >= 1000 { done = 1 }
    !done { last = $1 }
    END { printf "%s %s %s\n", first, last, rss }
  '
}

idle() { # PROGRAM ARGS...: prints the CPU share, all threads, over 10 s from 5 s after its start
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    taskset -c "$cpus" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local before after
  before=$(awk '{print $14 + $15}' /proc/$pid/stat)
  sleep 10
  after=$(awk '{print $14 + $15}' /proc/$pid/stat)
  kill $pid; wait $pid 2>/dev/null || true
  awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f\n", 100 * ticks / hz / 10 }'
}

bare="$build/tests/bench/bare_window"
app="$build/velmora"
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
  set -e
  work='$work'; build='$build'; cpus='$cpus'
  $(declare -f measure idle)
  measure '$bare' >/dev/null
  measure '$app' >/dev/null
  for i in \$(seq $runs); do
    echo \$i load \$(cut -d' ' -f1 /proc/loadavg)
    echo \$i bare \$(measure '$bare')
    echo \$i text \$(measure '$bare' text)
    echo \$i app \$(measure '$app')
    echo \$i shell \$(VELMORA_BENCH_WITHOUT_HOME=1 measure '$app')
  done
  echo 0 idle-text \$(idle '$bare' text)
  echo 0 idle-app \$(idle '$app')
" | awk -v cpus="$cpus" '
  $2 == "load" { load[$1] = $3; next }
  $2 ~ /^idle/ { idle[$2] = $3; next }
  { first[$1, $2] = $3; last[$1, $2] = $4; rss[$1, $2] = $5 / 1024; n = $1 }
  END {
    printf "Start-up, signed out, on CPUs %s; ms from exec, MiB resident 3 s after the first frame.\n", cpus
    printf "bare = window without text, text = window with one line of text, app = Home, shell = app without Home.\n\n"
    printf "%-3s %-5s | %-22s | %-22s | %-30s | %-11s | %s\n", "run", "load", "first frame text/app", "last frame text/app", "memory text/app/shell", "memory bare", "ratios app/text: first, last, memory, shell memory"
    for (i = 1; i <= n; ++i)
      printf "%-3d %-5s | %5d %5d ms         | %5d %5d ms         | %4.0f %4.0f %4.0f MiB             | %4.0f MiB    | %.2fx %.2fx %.2fx %.2fx (memory app/bare %.2fx)\n", i, load[i],
        first[i, "text"], first[i, "app"], last[i, "text"], last[i, "app"],
        rss[i, "text"], rss[i, "app"], rss[i, "shell"], rss[i, "bare"],
        first[i, "app"] / first[i, "text"], last[i, "app"] / last[i, "text"],
        rss[i, "app"] / rss[i, "text"], rss[i, "shell"] / rss[i, "text"], rss[i, "app"] / rss[i, "bare"]
    printf "\nidle CPU on Home, all threads: app %.2f %%, bare window with text %.2f %%\n", idle["idle-app"], idle["idle-text"]
  }'
