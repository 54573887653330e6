#!/bin/sh
# Builds the layout previewer (the CMake target layout_preview) in a build folder and runs a script.
#   tools/layouts/preview.sh BUILD_DIR SCRIPT
set -e
BUILD=${1:?build folder}; SCRIPT=${2:?script}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$BUILD" && pwd)
cmake --build "$BUILD" --target layout_preview >/dev/null
cd "$ROOT" && "$BUILD/layout_preview" "$SCRIPT"
