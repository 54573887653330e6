#!/usr/bin/env bash
# Rebuilds every picture in res/images (and docs/contact-sheet.png) from assets/art.
# Usage: tools/build_art.sh [--only TEXT] [-j N]
# Needs the content tools of deps/content-packages.txt (installed here when missing).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v rsvg-convert >/dev/null || ! command -v cjpeg >/dev/null || ! fc-list | grep -q MotoyaLMaru; then
  bash "$here/scripts/setup.sh" "$here/deps/content-packages.txt"
fi
exec python3 "$here/tools/art/build.py" "$@"
