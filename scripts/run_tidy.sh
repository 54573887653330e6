#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over every source of ours in a build folder's
# compile_commands.json (CMake writes it); fails on any finding.
#   scripts/run_tidy.sh [BUILD_DIR] [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
jobs=${2:-$(nproc)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing (configure the build first)"
  exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Every top-level source folder: a new file is checked without an edit here; build trees are not.
sources="^$root/(?!build)[^/]+/"
status=0
run-clang-tidy -p "$build" -j "$jobs" -quiet "$sources" >"$log" 2>&1 || status=$?
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' | sort -u || true)
if [ -n "$findings" ] || [ $status -ne 0 ]; then
  [ -n "$findings" ] && printf '%s\n' "$findings" || tail -40 "$log"
  echo "tidy: $(grep -c . <<<"$findings") findings"
  exit 1
fi
echo "tidy: no findings in $(grep -c '"file"' "$build/compile_commands.json") sources"
