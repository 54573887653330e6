#!/usr/bin/env bash
# Checks the built sounds in res/snd/ against their recipes without listening:
# every recipe has an MP3 that decodes, lasts as long as the recipe says, is not
# silent and does not clip; effects sit at a similar loudness; tunes are quiet
# at the loop point and equally loud on both sides of it.
# Usage: tools/sounds/check_sounds.sh     (exit status 1 when something is off)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SRC=$ROOT/assets/sounds
OUT=$ROOT/res/snd
RATE=44100
# Decoders add the MP3 encoder delay and frame padding (under 0.06 s here).
SLACK=0.08
bad=0

complain() { echo "  FAIL $*"; bad=1; }

statVal() { awk -v k="$2" 'index($0, k) == 1 { print $(NF); exit }' "$1"; }

# Overall column of one `sox stats` line.
statsVal() { awk -v k="$2" 'index($0, k) == 1 { print $4; exit }' "$1"; }

# RMS (dB) of a window of a decoded file: rmsDb FILE START LENGTH
rmsDb() { sox "$1" -n trim "$2" "$3" stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'; }

expectedLength() {
    local name=$1
    if [[ -f $SRC/se/$name.sfx ]]; then
        awk '$1 == "length" { print $2 }' "$SRC/se/$name.sfx"
    else
        awk -v rate=$RATE -f "$ROOT/tools/sounds/tune.awk" "$SRC/bgm/$name.tune" |
            awk -F'\t' -v rate=$RATE '$1 == "H" { printf "%.3f", $2 / rate }'
    fi
}

checkOne() {
    local kind=$1 name=$2 mp3=$OUT/$1/$2.mp3 tmp want got pk rmspk
    [[ -f $mp3 ]] || { complain "$kind/$name.mp3 missing"; return; }
    tmp=$(mktemp)
    if ! sox "$mp3" -n stat stats >"$tmp" 2>&1; then
        complain "$name does not decode"; cat "$tmp"; rm -f "$tmp"; return
    fi
    want=$(expectedLength "$name")
    got=$(statVal "$tmp" "Length (seconds):")
    pk=$(statsVal "$tmp" "Pk lev dB")
    rmspk=$(sox "$mp3" -t dat - | awk -v rate=$RATE -f "$ROOT/tools/sounds/loudness.awk")
    printf '%-20s %8.3f s (recipe %6.3f)  peak %6s dB  loudest 50ms %6s dB  %6s kB\n' \
        "$name" "$got" "$want" "$pk" "$rmspk" "$(( $(stat -c %s "$mp3") / 1024 ))"
    awk -v g="$got" -v w="$want" -v s=$SLACK 'BEGIN { exit !(g >= w && g <= w + s) }' ||
        complain "$name lasts $got s, recipe says $want s"
    awk -v p="$pk" 'BEGIN { exit !(p < -0.1) }' || complain "$name peaks at $pk dB (clipping)"
    awk -v r="$rmspk" 'BEGIN { exit !(r > -30) }' || complain "$name is (nearly) silent: $rmspk dB"
    if [[ $kind == bgm ]]; then checkLoop "$name" "$mp3" "$got"; else echo "$rmspk" >>"$LOUDNESS"; fi
    rm -f "$tmp"
}

# The loop point: both ends fade to near silence (no click even where the
# player does not trim the encoder padding), and the music just before the end
# is about as loud as just after the start (no jump when it wraps).
checkLoop() {
    local name=$1 mp3=$2 len=$3 head tail before after
    head=$(rmsDb "$mp3" 0 0.002)
    tail=$(rmsDb "$mp3" "=$(awk -v l="$len" 'BEGIN { print l - 0.002 }')" 0.002)
    after=$(rmsDb "$mp3" 0.05 0.5)
    before=$(rmsDb "$mp3" "=$(awk -v l="$len" 'BEGIN { print l - 0.6 }')" 0.5)
    printf '%-20s loop point: first 2 ms %s dB, last 2 ms %s dB; 0.5 s after start %s dB, before end %s dB\n' \
        "" "$head" "$tail" "$after" "$before"
    awk -v h="$head" -v t="$tail" 'BEGIN { exit !((h == "-inf" || h < -45) && (t == "-inf" || t < -45)) }' ||
        complain "$name is not quiet at the loop point"
    awk -v a="$after" -v b="$before" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 6) }' ||
        complain "$name jumps in loudness across the loop point"
}

LOUDNESS=$(mktemp)
trap 'rm -f "$LOUDNESS"' EXIT
set +f
for f in "$SRC"/se/*.sfx "$SRC"/bgm/*.tune; do
    n=${f##*/}; n=${n%.*}
    if [[ $f == *.sfx ]]; then checkOne se "$n"; else checkOne bgm "$n"; fi
done
for f in "$OUT"/se/*.mp3 "$OUT"/bgm/*.mp3; do
    n=${f##*/}; n=${n%.mp3}
    [[ -f $SRC/se/$n.sfx || -f $SRC/bgm/$n.tune ]] || complain "$f has no recipe"
done
read -r lo hi < <(sort -g "$LOUDNESS" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo, hi }')
echo "effects' loudest 50 ms range from $lo to $hi dB"
awk -v lo="$lo" -v hi="$hi" 'BEGIN { exit !(hi - lo <= 8) }' || complain "effects differ by more than 8 dB in loudness"
((bad == 0)) && echo "all sounds OK"
exit $bad
