#!/usr/bin/env bash
# SIGTERM and SIGINT end the program within about two seconds whenever they come: while it loads a
# stage of nearly 10,000 objects, in the middle of its frames of a second and more, on the title.
# Usage: quit_signals.sh PELTO CASE
set -uo pipefail
pelto=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
now_ms() { date +%s%3N; }

# A closed room, the player, a girl and COUNT fruit boxes heaped round the middle, all touching.
big_map() {
  python3 - "$1" "$2" <<'PY'
import random, sys
count, path = int(sys.argv[1]), sys.argv[2]
rng = random.Random(7)
lines = ['<?xml version="1.0" encoding="UTF-8"?>',
         '<map version="1.8" orientation="orthogonal" renderorder="right-down" width="30" height="48" '
         'tilewidth="32" tileheight="32" infinite="0" nextlayerid="3" nextobjectid="%d">' % (count + 10),
         ' <objectgroup id="1" name="aPolygonLayer">']
walls = [(0, 164, 960, 32), (0, 1504, 960, 32), (0, 196, 32, 1308), (928, 196, 32, 1308)]
for n, (x, y, w, h) in enumerate(walls, 1):
    lines.append(f'  <object id="{n}" x="{x}" y="{y}"><polygon points="0,0 {w},0 {w},{h} 0,{h}"/></object>')
lines += [' </objectgroup>', ' <objectgroup id="2" name="aObjectLayer">',
          '  <object id="5" type="Player" x="124" y="1504" width="32" height="32"/>',
          '  <object id="6" type="Girl" x="824" y="1504" width="32" height="32"><properties>'
          '<property name="id" type="int" value="5"/></properties></object>']
for i in range(count):
    x, y = rng.randint(40, 900), rng.randint(220, 1480)
    kind = ("Apple", "Grape", "Orange")[i % 3]
    lines.append(f'  <object id="{i + 7}" type="Box" x="{x}" y="{y}" width="32" height="32"><properties>'
                 f'<property name="boxType" value="{kind}"/></properties></object>')
lines += [' </objectgroup>', '</map>']
open(path, "w").write("\n".join(lines) + "\n")
PY
}

# Starts ARGS, sends SIGNAL after DELAY seconds and checks the program is gone within the bound:
# neither hung nor crashed (its own exit code, or 128 + the signal when the watchdog ended it).
signal_after() {
  local delay=$1 sig=$2; shift 2
  "$@" >"$data/out" 2>&1 &
  local pid=$! start waited code
  sleep "$delay"
  kill -0 "$pid" 2>/dev/null || fail "it ended before the signal (${delay}s): $(tail -3 "$data/out")"
  start=$(now_ms)
  kill -"$sig" "$pid"
  while kill -0 "$pid" 2>/dev/null && (( $(now_ms) - start < 10000 )); do sleep 0.05; done
  waited=$(( $(now_ms) - start ))
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fail "SIG$sig at ${delay}s: still running after 10 s"; fi
  wait "$pid"
  code=$?
  (( waited <= 2500 )) || fail "SIG$sig at ${delay}s: it took ${waited} ms to end"
  local expected=$(( 128 + $(kill -l "$sig") ))
  [[ $code == "$expected" || " $OK_CODES " == *" $code "* ]] || fail "SIG$sig at ${delay}s: exit code $code"
  ended+=("SIG$sig at ${delay}s: ${waited} ms, exit $code")
}

timeout 60 "$pelto" --headless --data-dir "$data/run" >/dev/null 2>&1 || fail "the first launch failed"
ended=()

case $2 in
  big-stage)
    # Near 10,000 objects in all: the most the object cap can be raised to.
    big_map 9990 "$data/big.tmx"
    export PELTO_STAGE_MAX_OBJECTS=10000
    OK_CODES="4"
    # Loading the map, its first frames, and later frames that take a second and more each; by
    # turns SIGTERM and SIGINT, at set moments and at random ones (printed, to run again).
    for delay in 0.3 1.2 $((2 + RANDOM % 4)).$((RANDOM % 10)) $((5 + RANDOM % 5)).$((RANDOM % 10)); do
      for sig in TERM INT; do
        signal_after "$delay" "$sig" "$pelto" --headless --data-dir "$data/run" --play-tmx "$data/big.tmx" --stage 22
      done
    done
    grep -q "the stage does not start" "$data/out" && fail "the map was refused: nothing was signalled mid-stage"
    ;;
  title)
    # A title that would stay up for a long while (headless frames that change nothing are not
    # drawn, so they pass quickly): the signal is a clean quit, exit 0 and saved.
    OK_CODES="0"
    signal_after 2 TERM "$pelto" --headless --data-dir "$data/run" --frames 10000000
    grep -q "title shown" "$data/out" || fail "the title was never shown"
    grep -q "the program ends now" "$data/out" && fail "a quiet title needed the watchdog"
    ;;
  *) fail "unknown case $2" ;;
esac
echo "ok: $2 ($(IFS=';'; echo "${ended[*]}"))"
