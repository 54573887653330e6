#!/usr/bin/env bash
# Checks the built sounds in res/snd/ against their recipes without listening:
# every recipe has an MP3 that decodes, lasts as long as the recipe says, is not
# silent and does not clip; effects sit at a similar loudness; tunes are quiet
# at the loop point and equally loud on both sides of it.
# Usage: tools/sounds/check_sounds.sh     (exit status 1 when something is off)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SRC=$ROOT/assets/sounds
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT=$ROOT/res/snd
RATE=44100
bad=0

complain() { echo "  FAIL $*"; bad=1; }

# RMS (dB) of a window of a decoded file: rmsDb FILE START LENGTH
rmsDb() { sox "$1" -n trim "$2" "$3" stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'; }

# Length in samples the recipe asks for.
expectedSamples() {
    local name=$1
    if [[ -f $SRC/se/$name.sfx ]]; then
        awk -v rate=$RATE '$1 == "length" { printf "%d", $2 * rate + 0.5 }' "$SRC/se/$name.sfx"
    else
        awk -v rate=$RATE -f "$ROOT/tools/sounds/tune.awk" "$SRC/bgm/$name.tune" | awk -F'\t' '$1 == "H" { print $2 }'
    fi
}

# sox (libmad) proves the file decodes; lame's decoder honours the encoder
# delay and padding written in the LAME tag, as a gapless player does, so its
# output has the exact length and the true loop point.
checkOne() {
    local kind=$1 name=$2 mp3=$OUT/$1/$2.mp3 wav=$TMP/$2.wav want got pk loud
    [[ -f $mp3 ]] || { complain "$kind/$name.mp3 missing"; return; }
    if ! sox "$mp3" -n stat 2>"$TMP/err" || ! lame --quiet --decode "$mp3" "$wav" 2>>"$TMP/err"; then
        complain "$name does not decode"; cat "$TMP/err"; return
    fi
    want=$(expectedSamples "$name")
    got=$(soxi -s "$wav")
    pk=$(sox "$wav" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
    loud=$(sox "$wav" -t dat - | awk -v rate=$RATE -f "$ROOT/tools/sounds/loudness.awk")
    printf '%-20s %7.3f s  peak %6s dB  loudest 50 ms %6s dB  %4d kB\n' \
        "$name" "$(awk -v n="$got" -v r=$RATE 'BEGIN { print n / r }')" "$pk" "$loud" "$(( $(stat -c %s "$mp3") / 1024 ))"
    ((got == want)) || complain "$name is $got samples long, the recipe says $want"
    awk -v p="$pk" 'BEGIN { exit !(p + 0 < -0.1) }' || complain "$name peaks at $pk dB (clipping)"
    awk -v r="$loud" 'BEGIN { exit !(r + 0 > -30) }' || complain "$name is (nearly) silent: $loud dB"
    if [[ $kind == bgm ]]; then
        checkLoop "$name" "$wav" "$got"
    else
        checkEffectLoop "$name" "$wav" "$got"
        echo "$loud" >>"$LOUDNESS"
    fi
}

# Largest step between the last and the first sample (any channel): a click
# when the sound restarts shows up as a big step.
seamStep() {
    local wav=$1 n=$2
    { sox "$wav" -t dat - trim "$((n - 1))s" 1s; sox "$wav" -t dat - trim 0 1s; } |
        awk '/^;/ { next }
             { for (i = 2; i <= NF; i++) { if (i in seen) { d = $i - seen[i]; if (d < 0) d = -d; if (d > m) m = d } seen[i] = $i } }
             END { printf "%.5f", m }'
}

# The loop point: the step from the last sample back to the first is tiny (no
# click; both ends fade over a few milliseconds, so this holds even for a
# player that does not trim the encoder padding), and the music on both sides
# of it is about as loud (no jump when it wraps).
checkLoop() {
    local name=$1 wav=$2 n=$3 seam before after
    seam=$(seamStep "$wav" "$n")
    after=$(rmsDb "$wav" 0 2)
    before=$(rmsDb "$wav" "$((n - RATE * 2))s" 2)
    printf '%-20s loop point: step last->first sample %s; 2 s after start / before end %s / %s dB\n' \
        "" "$seam" "$after" "$before"
    awk -v s="$seam" 'BEGIN { exit !(s < 0.01) }' || complain "$name clicks at the loop point (step $seam)"
    awk -v a="$after" -v b="$before" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 6) }' ||
        complain "$name jumps in loudness across the loop point"
}

# An effect marked "loop" (played looping by the game) must restart without a click.
checkEffectLoop() {
    local name=$1 wav=$2 n=$3 seam
    grep -q '^loop\b' "$SRC/se/$name.sfx" || return 0
    seam=$(seamStep "$wav" "$n")
    printf '%-20s loops: step last->first sample %s\n' "" "$seam"
    awk -v s="$seam" 'BEGIN { exit !(s < 0.01) }' || complain "$name clicks when it loops (step $seam)"
}

LOUDNESS=$TMP/loudness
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
