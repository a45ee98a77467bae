#!/usr/bin/env bash
# Resident memory of the app with the episode grid open, then with an episode page open (its
# player playing the local stand-in page), web engine processes included, under Xvfb.
#   tools/bench-player-memory.sh [BUILD_DIR]
# Needs the app and the local site built, and xdotool to press the keys and click the card.
# Prints RSS (each process counted whole) and PSS (shared pages split between processes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d)"
source "$root/tools/local-site.sh"
start_local_site "$build" "$work"
# The web engine refuses to start as root without this; a member's desktop never needs it.
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  set -e
  tree() { # the app and every process below it
    local p=$1; echo $p
    for c in $(cat /proc/$p/task/*/children 2>/dev/null); do tree $c; done
  }
  measure() { # label: sums over the tree
    local rss=0 pss=0 n=0
    for p in $(tree $app); do
      rss=$((rss + $(awk "/^VmRSS/ {print \$2}" /proc/$p/status)))
      pss=$((pss + $(awk "/^Pss:/ {print \$2}" /proc/$p/smaps_rollup)))
      n=$((n + 1))
    done
    printf "%-22s %d processes, RSS %d MiB, PSS %d MiB\n" "$1" $n $((rss / 1024)) $((pss / 1024))
  }
  XDG_CONFIG_HOME="'"$work"'/config" XDG_DATA_HOME="'"$work"'/data" XDG_CACHE_HOME="'"$work"'/cache" \
    "'"$build"'/velmora" >"'"$work"'/app.log" 2>&1 &
  app=$!
  sleep 5
  window=$(xdotool search --sync --onlyvisible --name Velmora | head -1)
  xdotool windowfocus --sync $window key ctrl+2
  sleep 4
  measure "episode grid:"
  # The first card of the grid.
  xdotool mousemove --window $window 420 260 click 1
  sleep 10
  measure "episode page playing:"
  import -window root "'"$work"'/page.png" 2>/dev/null && cp "'"$work"'/page.png" /tmp/velmora-player-bench.png
  kill $app
'
