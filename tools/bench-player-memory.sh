#!/usr/bin/env bash
# Memory of the app with an episode page open, its player playing the local stand-in page, side
# by side with a bare web view on the same page (tests/bench/bare_webview), under Xvfb; web
# engine processes included. Needs a build with -DVELMORA_BENCHMARKS=ON and xdotool to press the
# keys and click the card.
#   tools/bench-player-memory.sh [BUILD_DIR] [RUNS]
# Each run starts the bare web view, then the app: the episode grid (Ctrl+2), then the first card.
# Each is read 10 s after its page opened: RSS (each process counted whole), PSS (shared pages
# split between processes, also those shared with programs outside the tree, so it moves with
# what else runs) and USS (the pages no other process holds) summed over the process tree, then its CPU use over the next 10 s,
# all processes and threads. The measured programs run on two cores (the machine's last two, or
# VELMORA_BENCH_CPUS); the load average is printed with each run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${2:-3}"
cpus="${VELMORA_BENCH_CPUS:-$(($(nproc) - 2)),$(($(nproc) - 1))}"
work="$(mktemp -d)"
source "$root/tools/local-site.sh"
start_local_site "$build" "$work"
# The web engine refuses to start as root without this; a member's desktop never needs it.
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# The episode the grid shows first, the newest of the sample site.
video=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["videos"][0]["id"])' \
  "$root/tools/fakesite/data/api/videos.php.json")
origin="http://127.0.0.1:$(cat "$work/port")"

export work build cpus video origin
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  set -e
  tree() { # the process and every process below it
    local p=$1; echo $p
    for c in $(cat /proc/$p/task/*/children 2>/dev/null); do tree $c; done
  }
  memory() { # PID: "rss-kib pss-kib uss-kib processes" summed over the tree
    local rss=0 pss=0 uss=0 n=0
    for p in $(tree $1); do
      rss=$((rss + $(awk "/^VmRSS/ {print \$2}" /proc/$p/status)))
      pss=$((pss + $(awk "/^Pss:/ {print \$2}" /proc/$p/smaps_rollup)))
      uss=$((uss + $(awk "/^Private_/ {n += \$2} END {print n}" /proc/$p/smaps_rollup)))
      n=$((n + 1))
    done
    echo $rss $pss $uss $n
  }
  ticks() { # PID: CPU ticks used so far by the tree
    local t=0
    for p in $(tree $1); do t=$((t + $(awk "{print \$14 + \$15}" /proc/$p/stat))); done
    echo $t
  }
  cpu() { # PID: CPU share of the tree over 10 s
    local before after
    before=$(ticks $1); sleep 10; after=$(ticks $1)
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" "BEGIN { printf \"%.2f\", 100 * t / hz / 10 }"
  }
  run() { XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    taskset -c "$cpus" "$@" >"$work/out.log" 2>&1 & }
  for i in $(seq '"$runs"'); do
    echo $i load $(cut -d" " -f1 /proc/loadavg)
    run "$build/tests/bench/bare_webview" "$origin" "$video"
    pid=$!
    sleep 10
    echo $i bare $(memory $pid) $(cpu $pid)
    kill $pid; wait $pid 2>/dev/null || true

    run "$build/velmora"
    pid=$!
    sleep 5
    window=$(xdotool search --sync --onlyvisible --name Velmora | head -1)
    xdotool windowfocus --sync $window key ctrl+2
    sleep 4
    echo $i grid $(memory $pid) 0
    # The first card of the grid.
    xdotool mousemove --window $window 420 260 click 1
    sleep 10
    echo $i page $(memory $pid) $(cpu $pid)
    [ $i = 1 ] && import -window root /tmp/velmora-player-bench.png 2>/dev/null || true
    kill $pid; wait $pid 2>/dev/null || true
  done
' | awk -v cpus="$cpus" '
  $2 == "load" { load[$1] = $3; next }
  { rss[$1, $2] = $3 / 1024; pss[$1, $2] = $4 / 1024; uss[$1, $2] = $5 / 1024; procs[$1, $2] = $6; cpu[$1, $2] = $7; n = $1 }
  END {
    printf "Episode page playing the local stand-in page, on CPUs %s; MiB summed over the process tree.\n", cpus
    printf "bare = one web view on the same page; grid = the app on the episode grid before the page.\n\n"
    printf "%-3s %-5s | %-13s | %-13s | %-13s | %-9s | %-13s | %-25s | %s\n", "run", "load", "PSS bare/app", "USS bare/app", "RSS bare/app", "processes", "idle CPU", "app/bare: PSS, USS, RSS", "grid: PSS, RSS"
    for (i = 1; i <= n; ++i)
      printf "%-3d %-5s | %4.0f %4.0f MiB | %4.0f %4.0f MiB | %4.0f %4.0f MiB | %2d %2d     | %.2f %.2f %% | %.2fx %.2fx %.2fx         | %.0f, %.0f MiB\n", i, load[i],
        pss[i, "bare"], pss[i, "page"], uss[i, "bare"], uss[i, "page"], rss[i, "bare"], rss[i, "page"],
        procs[i, "bare"], procs[i, "page"], cpu[i, "bare"], cpu[i, "page"],
        pss[i, "page"] / pss[i, "bare"], uss[i, "page"] / uss[i, "bare"], rss[i, "page"] / rss[i, "bare"],
        pss[i, "grid"], rss[i, "grid"]
    print "\nA screenshot of the first run'"'"'s page: /tmp/velmora-player-bench.png"
  }'
