#!/usr/bin/env bash
# Runs every fuzz target in a build folder for a bounded time, each on its own corpus folder.
set -euo pipefail
dir=$1; secs=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
for f in "$dir"/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); name=${name#fuzz_}
  corpus="$dir/corpus/$name"; mkdir -p "$corpus"
  seeds="$here/tests/fuzz/seeds/$name"
  echo "== fuzz $name for ${secs}s"
  if [ -d "$seeds" ]; then "$f" -max_total_time="$secs" "$corpus" "$seeds"; else "$f" -max_total_time="$secs" "$corpus"; fi
done
