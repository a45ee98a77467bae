#!/usr/bin/env bash
# Builds and runs Velmora. Without a settings file of your own it starts the bundled
# local site and points the app at it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target velmora velmora-fakesite

config_home="${XDG_CONFIG_HOME:-$HOME/.config}"
if [ -f "$config_home/Velmora/settings.ini" ]; then
  exec "$root/build/velmora"
fi

state="${XDG_STATE_HOME:-$HOME/.local/state}/velmora-local"
mkdir -p "$state/config/Velmora"
portfile="$state/port"
rm -f "$portfile"
"$root/build/tools/fakesite/velmora-fakesite" --port-file "$portfile" >"$state/fakesite.log" 2>&1 &
site_pid=$!
trap 'kill $site_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$portfile" ] && break; sleep 0.1; done
port="$(cat "$portfile")"
cat >"$state/config/Velmora/settings.ini" <<INI
[General]
siteBaseURL=http://127.0.0.1:$port
apiKey=0000000000000000000000000000000000000000000000000000000000000000
appleAuthorizeURL=http://127.0.0.1:$port/oauth/apple/auth/authorize
appleServicesID=example.velmora.signin
facebookAuthorizeURL=http://127.0.0.1:$port/oauth/facebook/v18.0/dialog/oauth
facebookProfileURL=http://127.0.0.1:$port/oauth/facebook/v18.0/me
facebookAppID=1234567890
googleAuthorizeURL=http://127.0.0.1:$port/oauth/google/o/oauth2/v2/auth
googleTokenURL=http://127.0.0.1:$port/oauth/google/token
googleClientID=1234-sample.apps.googleusercontent.com
INI
echo "Velmora runs against the local sample site at http://127.0.0.1:$port"
XDG_CONFIG_HOME="$state/config" "$root/build/velmora"
