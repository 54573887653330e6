#!/usr/bin/env bash
# Draws the game's icon from its own art (the first character's head and bow over the title's
# heart) as one SVG, then renders it to PNG at the hicolor theme's sizes.
# Usage: packaging/make_icons.sh SOURCE_DIR OUT_DIR  →  OUT_DIR/pelto.svg, OUT_DIR/<N>x<N>/pelto.png
set -euo pipefail
src=$1
out=$2
art=$src/assets/art/svg/characters
command -v rsvg-convert >/dev/null || { echo "make_icons: rsvg-convert missing (librsvg2-bin)" >&2; exit 1; }
mkdir -p "$out"

# A nested <svg> keeps each piece's own viewBox: the XML declaration goes, and its own size gives
# way to its place in the icon.
piece() {
  sed '1{/^<?xml/d}' "$art/$1" |
    sed -E "0,/<svg /{s/ (width|height)=\"[^\"]*\"//g; s/<svg /<svg x=\"$2\" y=\"$3\" width=\"$4\" height=\"$5\" /}"
}

{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="256" height="256" viewBox="0 0 256 256">'
  echo '<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FF9CBC"/><stop offset="1" stop-color="#EE4F78"/></linearGradient></defs>'
  echo '<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#bg)" stroke="#5B3A3A" stroke-width="8"/>'
  echo '<path d="M128,238.8 C91.6,202.4 18.8,160.8 24,108.8 C29.2,51.6 102,36 128,93.2 C154,36 226.8,51.6 232,108.8 C237.2,160.8 164.4,202.4 128,238.8 Z" fill="#FFFFFF" opacity="0.3"/>'
  piece chara_01_01_bow.svg 176 52 66 150
  piece chara_01_01_head.svg 30 44 172 164
  echo '</svg>'
} >"$out/pelto.svg"

for n in 16 24 32 48 64 128 256 512; do
  mkdir -p "$out/${n}x${n}"
  rsvg-convert -w "$n" -h "$n" -o "$out/${n}x${n}/pelto.png" "$out/pelto.svg"
done
