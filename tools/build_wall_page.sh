#!/usr/bin/env bash
# The bundled more-apps page: assets/houseWall → res/houseWall, with jQuery copied from Debian's
# libjs-jquery (Expat/MIT licence, which allows shipping it; its notice travels as jquery.LICENSE).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jquery=/usr/share/javascript/jquery/jquery.min.js
if [ ! -f "$jquery" ]; then
  echo "build_wall_page: $jquery is missing; install deps/content-packages.txt" >&2
  exit 1
fi
out="$here/res/houseWall"
mkdir -p "$out/icons"
cp "$here/assets/houseWall/index.html" "$out/index.html"
cp "$here"/assets/houseWall/icons/*.svg "$out/icons/"
cp "$jquery" "$out/jquery.min.js"
cp /usr/share/doc/libjs-jquery/copyright "$out/jquery.LICENSE"
echo "wall page: res/houseWall/index.html with jQuery $(grep -o 'v[0-9.]*' "$jquery" | head -n1)"
