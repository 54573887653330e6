#!/usr/bin/env bash
# Starts pelto: in a window when a display is there, otherwise headless for a few seconds with a screenshot.
set -euo pipefail
exe=$1; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
shot=${PELTO_SHOT:-$PWD/pelto-screenshot.png}
echo "run: no display found, running headless for 5 seconds"
"$exe" --headless --frames 300 --screenshot "$shot" "$@"
echo "run: screenshot written to $shot"
