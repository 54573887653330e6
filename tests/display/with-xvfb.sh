#!/usr/bin/env bash
# Runs a command under a private Xvfb server. The server picks a free display itself
# (-displayfd), so test programs running side by side never fight over one; every wait is bounded.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb: Xvfb is not installed (deps/debian-packages.txt lists xvfb)" >&2
  exit 1
fi
dir=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
# No pipe of the caller stays open in the server: a runner waiting for output never waits on it.
# -noreset: the server would reset when its last client leaves, and a web view helper started
# right after the one before it ended would find no display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" </dev/null >/dev/null 2>"$dir/xvfb.log" &
server=$!
for _ in $(seq 1 100); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
unset WAYLAND_DISPLAY
"$@"
