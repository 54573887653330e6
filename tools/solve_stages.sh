#!/usr/bin/env bash
# Finds winning shots for stages with the game's own simulation and stores them next to each map
# (assets/stages/<normal|event>/<id>.solution), where the replay test and `pelto --autoplay` read
# them. Usage: tools/solve_stages.sh [--all] [normal/7 event/2 …]
#   no arguments: every stage whose solution is missing or older than its map; --all: every stage.
set -euo pipefail
cd "$(dirname "$0")/.."
PELTO=${PELTO:-build/pelto}
[[ -x $PELTO ]] || { echo "build the game first (make build), or set PELTO" >&2; exit 2; }
all=0
stages=()
for a in "$@"; do
    if [[ $a == --all ]]; then all=1; else stages+=("$a"); fi
done
if [[ ${#stages[@]} -eq 0 ]]; then
    for map in assets/stages/normal/*.tmx assets/stages/event/*.tmx; do
        [[ -e $map ]] || continue
        sol=${map%.tmx}.solution
        if [[ $all == 1 || ! -s $sol || $map -nt $sol ]]; then
            kind=$(basename "$(dirname "$map")")
            stages+=("$kind/$(basename "$map" .tmx)")
        fi
    done
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0
for s in "${stages[@]}"; do
    kind=${s%/*} id=${s#*/}
    map=assets/stages/$kind/$id.tmx
    flags=(--headless --data-dir "$data" --play-tmx "$map" --stage "$id" --solve)
    [[ $kind == event ]] && flags+=(--event)
    out=$("$PELTO" "${flags[@]}" 2>/dev/null || true)
    line=$(grep -a '^solution: ' <<<"$out" || true)
    if [[ -n $line ]]; then
        echo "${line#solution: }" > "${map%.tmx}.solution"
        echo "$s: ${line#solution: }"
    else
        echo "$s: no solution found ($(grep -a '^no solution' <<<"$out" || echo 'the run failed'))" >&2
        failed=1
    fi
done
exit $failed
