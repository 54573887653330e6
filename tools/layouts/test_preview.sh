#!/usr/bin/env bash
# The layout previewer against the layouts in res/: the timelines the game borrows bind on every
# layout they are used on (any log line is a missing node), a posed bow and a girl come out as a
# picture, and a script naming a missing layout is reported.
#   tools/layouts/test_preview.sh PREVIEW_BINARY
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$root"

fail() { echo "fail: $*"; exit 1; }

"$bin" tools/layouts/preview_bindings.txt 2>"$tmp/bindings.err" || fail "bindings script exited $?"
[ ! -s "$tmp/bindings.err" ] || fail "bindings: $(head -5 "$tmp/bindings.err")"

cat >"$tmp/pose.txt" <<SCRIPT
bg res/images/BG_chara_list02.png
add c res/chara_01_01.csb 300 600 1
aim c 40 300
add g res/girl_02.csb 700 600 1
play g hit once
advance 20
shot $tmp/pose.png
SCRIPT
"$bin" "$tmp/pose.txt" 2>"$tmp/pose.err" || fail "pose script exited $?"
[ ! -s "$tmp/pose.err" ] || fail "pose: $(head -5 "$tmp/pose.err")"
python3 tests/program/png_not_blank.py "$tmp/pose.png" || fail "pose.png is blank or missing"

printf 'add x res/no_such_layout.csb 0 0 1\n' >"$tmp/missing.txt"
"$bin" "$tmp/missing.txt" 2>"$tmp/missing.err" || true
grep -q "no_such_layout" "$tmp/missing.err" || fail "a missing layout went unreported"
echo "ok: layout previewer"
