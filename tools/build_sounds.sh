#!/usr/bin/env bash
# Rebuilds the game's sounds in res/snd/ from the recipes in assets/sounds/:
#   assets/sounds/se/<name>.sfx   -> res/snd/se/<name>.mp3   (effects, mono)
#   assets/sounds/bgm/<name>.tune -> res/snd/bgm/<name>.mp3  (looping music, stereo)
# The recipe formats are described in assets/sounds/README.md.
#
# Usage: tools/build_sounds.sh [-j N] [NAME...]    (no names: build everything)
# Needs sox (with MP3 read support for the checks) and lame; see deps/content-packages.txt.
# Output is byte-stable: sox runs repeatable (-R, fixed noise and dither seeds)
# and lame embeds nothing time-dependent, so an unchanged recipe gives the same file.
set -euo pipefail
set -f   # recipe words are passed to sox unquoted; never glob them

ROOT=$(cd "$(dirname "$0")/.." && pwd)
SRC=$ROOT/assets/sounds
OUT=$ROOT/res/snd
TUNE_AWK=$ROOT/tools/sounds/tune.awk
RATE=44100
FLOAT=(-e floating-point -b 32)
# Loudness: the loudest 50 ms of every sound is brought to TARGET_DB (+ the
# recipe's level), but no sample may go above CEILING_DB (lame adds a little).
TARGET_DB=-12
CEILING_DB=-1.5
SE_LAME=(--quiet --noreplaygain -q 2 --cbr -b 96 -m m)
BGM_LAME=(--quiet --noreplaygain -q 2 --cbr -b 128 -m j)

die() { echo "build_sounds: $*" >&2; exit 1; }

sx() { sox -R -V1 "$@"; }

# New silent-input sox call at our rate: sxn OUT EFFECTS...
sxn() { local out=$1; shift; sx -r $RATE -c 1 -n "${FLOAT[@]}" "$out" "$@"; }

# dB value of one line of `sox stats` (overall column).
statDb() { sox "$1" -n stats 2>&1 | awk -v k="$2" '$0 ~ "^" k { print $4; exit }'; }

# RMS (dB) of the loudest 50 ms.
loudness() { sox "$1" -t dat - | awk -v rate=$RATE -f "$ROOT/tools/sounds/loudness.awk"; }

# Gain (dB) that brings the loudness to target+level without passing the ceiling.
levelGain() {
    local wav=$1 level=$2 pk rms
    pk=$(statDb "$wav" "Pk lev dB")
    rms=$(loudness "$wav")
    [[ $pk == *inf* || -z $pk ]] && die "$wav is silent"
    awk -v t="$TARGET_DB" -v l="$level" -v c="$CEILING_DB" -v pk="$pk" -v r="$rms" \
        'BEGIN { g = t + l - r; if (pk + g > c) g = c - pk; printf "%.2f", g }'
}

# Levels a float WAV, dithers it to 16 bit and encodes MP3: finish IN OUT LEVEL LAME-ARGS...
finish() {
    local in=$1 out=$2 level=$3; shift 3
    local gain pcm=${in%.wav}.pcm16.wav
    gain=$(levelGain "$in" "$level")
    sx "$in" -b 16 "$pcm" gain "$gain"
    mkdir -p "$(dirname "$out")"
    lame "$@" "$pcm" "$out.tmp"
    mv "$out.tmp" "$out"
}

# ---- effects -------------------------------------------------------------

# One layer line: START DUR SYNTH-ARGS [: EFFECTS]
renderLayer() {
    local out=$1 line=$2 start dur rest synth fx=""
    read -r start dur rest <<<"$line"
    synth=${rest%% : *}
    [[ $rest == *" : "* ]] && fx=${rest#* : }
    # shellcheck disable=SC2086
    sxn "$out" synth "$dur" $synth $fx pad "$start"
}

buildEffect() {
    local name=$1 recipe=$SRC/se/$1.sfx work=$2
    local length="" level=0 post="" key rest n=0 layers=()
    [[ -f $recipe ]] || die "no recipe $recipe"
    while read -r key rest || [[ -n $key ]]; do
        case $key in
            ''|\#*) ;;
            use|loop) ;;   # documentation; "loop" is also read by the checks
            length) length=$rest ;;
            level) level=$rest ;;
            layer) layers+=("$rest") ;;
            post) post+=" $rest" ;;
            *) die "$recipe: unknown keyword '$key'" ;;
        esac
    done <"$recipe"
    [[ -n $length ]] || die "$recipe: length missing"
    ((${#layers[@]})) || die "$recipe: no layer"
    local files=()
    for line in "${layers[@]}"; do
        n=$((n + 1))
        renderLayer "$work/l$n.wav" "$line" || die "$recipe: layer $n failed"
        files+=("$work/l$n.wav")
    done
    if ((n > 1)); then sx -m "${files[@]}" "$work/mix.wav"; else cp "${files[0]}" "$work/mix.wav"; fi
    # Exact length; a short fade at the cut keeps the last sample at zero.
    # shellcheck disable=SC2086
    sx "$work/mix.wav" "$work/post.wav" $post pad 0 "$length" trim 0 "$length" fade h 0.001 "$length" 0.01 \
        || die "$recipe: post effects failed"
    finish "$work/post.wav" "$OUT/se/$name.mp3" "$level" "${SE_LAME[@]}"
}

# ---- tunes ---------------------------------------------------------------

# Renders one note/hit/rest segment once and reuses it (patterns repeat a lot).
renderSegment() {
    local dir=$1 voice=$2 S=$3 kind=$4 hz=$5 G=$6 A=$7 R=$8 gain=$9
    local out="$dir/$voice.$kind.${hz//+/_}.$S.$G.$gain.wav"
    echo "$out"
    [[ -f $out ]] && return 0
    if [[ $kind == r || $G -le 0 ]]; then
        sxn "$out" trim 0 "${S}s"
        return
    fi
    local synth=${vSynth[$voice]} fx=${vFx[$voice]} tones=() f i=0
    [[ $fx == - ]] && fx=""
    IFS=+ read -r -a freqs <<<"$hz"
    for f in "${freqs[@]}"; do
        i=$((i + 1))
        # shellcheck disable=SC2086
        sxn "$out.t$i.wav" synth "${G}s" ${synth//%f/$f} $fx \
            fade "${vShape[$voice]}" "${A}s" "${G}s" "${R}s" vol "$gain" pad 0 "$((S - G))s" trim 0 "${S}s"
        tones+=("$out.t$i.wav")
    done
    if ((i > 1)); then sx -m "${tones[@]}" "$out"; else mv "${tones[0]}" "$out"; fi
    rm -f "$out".t*.wav
}

# Effects on a whole loop are run over two copies and the second one kept, so
# tails (echo, reverb) that run past the end come back in at the start.
wrapFx() {
    local in=$1 out=$2 N=$3; shift 3
    if (($# == 0)); then mv "$in" "$out"; return; fi
    sx "$in" "$in" "$out" "$@" trim "${N}s" "${N}s"
}

buildTune() {
    local name=$1 recipe=$SRC/bgm/$1.tune work=$2 events tag
    [[ -f $recipe ]] || die "no recipe $recipe"
    events=$(awk -v rate=$RATE -f "$TUNE_AWK" "$recipe") || die "$recipe: cannot read the tune"
    declare -A vSynth vFx vShape vPan vVfx
    declare -A seglist
    local N level master voices=()
    while IFS=$'\t' read -r tag a b c d e f g h i; do
        case $tag in
            H) N=$a; level=$b; master=$c ;;
            V) voices+=("$a"); vPan[$a]=$b; vShape[$a]=$c; vSynth[$a]=$d; vFx[$a]=$e; vVfx[$a]=$f ;;
            E) seglist[$a]+="$(renderSegment "$work" "$a" "$c" "$d" "$e" "$f" "$g" "$h" "$i")"$'\n' ;;
        esac
    done <<<"$events"
    local mixIn=() v L R
    for v in "${voices[@]}"; do
        mapfile -t parts <<<"${seglist[$v]%$'\n'}"
        sx "${parts[@]}" "$work/v.$v.wav"
        local len
        len=$(soxi -s "$work/v.$v.wav")
        ((len == N)) || die "$recipe: voice $v is $len samples, expected $N"
        local vfx=${vVfx[$v]}
        [[ $vfx == - ]] && vfx=""
        # shellcheck disable=SC2086
        wrapFx "$work/v.$v.wav" "$work/w.$v.wav" "$N" $vfx
        read -r L R < <(awk -v p="${vPan[$v]}" 'BEGIN { l = 1 - p; r = 1 + p; if (l > 1) l = 1; if (r > 1) r = 1; print l, r }')
        sx "$work/w.$v.wav" -c 2 "$work/s.$v.wav" remix "1v$L" "1v$R"
        mixIn+=("$work/s.$v.wav")
    done
    if ((${#mixIn[@]} > 1)); then sx -m "${mixIn[@]}" "$work/mix.wav"; else cp "${mixIn[0]}" "$work/mix.wav"; fi
    # shellcheck disable=SC2086
    wrapFx "$work/mix.wav" "$work/master.wav" "$N" $master
    # A few milliseconds of fade at both ends: a player that does not trim the
    # MP3 encoder padding then hears a tiny dip at the loop point, never a click.
    sx "$work/master.wav" "$work/loop.wav" fade h 0.004 "${N}s" 0.004
    finish "$work/loop.wav" "$OUT/bgm/$name.mp3" "$level" "${BGM_LAME[@]}"
}

# ---- driver --------------------------------------------------------------

buildOne() {
    local name=$1
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/pelto-snd.XXXXXX")
    # KEEP_WORK=1 keeps the intermediate WAVs (layers, voices, mix) for a look.
    if [[ -n ${KEEP_WORK:-} ]]; then echo "$name: work files in $WORK"; else trap 'rm -rf "$WORK"' EXIT; fi
    if [[ -f $SRC/se/$name.sfx ]]; then
        buildEffect "$name" "$WORK"
    elif [[ -f $SRC/bgm/$name.tune ]]; then
        buildTune "$name" "$WORK"
    else
        die "no recipe named $name"
    fi
    echo "built $name"
}

allNames() {
    local f
    set +f
    for f in "$SRC"/se/*.sfx "$SRC"/bgm/*.tune; do
        [[ -e $f ]] || continue
        f=${f##*/}
        echo "${f%.*}"
    done
    set -f
}

main() {
    command -v sox >/dev/null || die "sox is not installed (see deps/content-packages.txt)"
    command -v lame >/dev/null || die "lame is not installed (see deps/content-packages.txt)"
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    if [[ ${1:-} == -j ]]; then jobs=$2; shift 2; fi
    if [[ ${1:-} == --one ]]; then buildOne "$2"; return; fi
    local names=("$@")
    ((${#names[@]})) || mapfile -t names < <(allNames)
    printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} "$0" --one {}
}

main "$@"
