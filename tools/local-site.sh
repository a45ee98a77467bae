# Sourced by the bench scripts. start_local_site BUILD WORK starts the sample site of BUILD and
# writes the app's settings for it under WORK/config; when the script exits the site stops and
# WORK is removed.
start_local_site() {
  local build=$1 work=$2
  mkdir -p "$work/config/Velmora"
  "$build/tools/fakesite/velmora-fakesite" --port-file "$work/port" >/dev/null 2>&1 &
  local site=$!
  trap "kill $site 2>/dev/null; rm -rf '$work'" EXIT
  for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
  printf '[General]\nsiteBaseURL=http://127.0.0.1:%s\napiKey=0\n' "$(cat "$work/port")" >"$work/config/Velmora/settings.ini"
}
