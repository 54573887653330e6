#!/bin/sh
# Builds the throwaway layout previewer against the engine library of a build folder and runs a script.
#   tools/layouts/preview.sh BUILD_DIR SCRIPT
set -e
BUILD=${1:?build folder}; SCRIPT=${2:?script}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BIN="$BUILD/layout_preview"
if [ ! -x "$BIN" ] || [ "$ROOT/tools/layouts/preview.cpp" -nt "$BIN" ] || [ "$BUILD/libpelto_engine.a" -nt "$BIN" ]; then
  c++ -std=c++20 -O1 -DPELTO_SOURCE_DIR="\"$ROOT\"" -I"$ROOT" -I"$ROOT/engine" $(pkg-config --cflags sdl2) \
    "$ROOT/tools/layouts/preview.cpp" "$BUILD/libpelto_engine.a" \
    $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer tinyxml2 libcurl) -lchipmunk -lz -lm -lpthread -o "$BIN"
fi
cd "$ROOT" && "$BIN" "$SCRIPT"
