# Turns a .tune file (see assets/sounds/README.md) into a flat, tab-separated
# event list that build_sounds.sh renders with sox:
#   H <total samples> <level dB> <master effects>
#   V <name> <pan> <shape> <synth> <per-note effects|-> <voice effects|->
#   E <voice> <start> <samples> <kind r|d|n> <hz[+hz...]|-> <sounding> <attack> <release> <gain>
#     (all lengths in samples; kind: rest, drum hit, note or chord)
# Step starts are rounded from the exact tempo grid, so voices never drift apart.
# Usage: awk -v rate=44100 -f tune.awk file.tune

function fail(msg) {
    printf "%s:%d: %s\n", FILENAME, FNR, msg > "/dev/stderr"
    failed = 1
    exit 1
}

function trim(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}

# The rest of the line after the first n words, spacing kept as written.
function restAfter(n,    s, i) {
    s = $0
    for (i = 0; i < n; i++) {
        sub(/^[ \t]*[^ \t]+/, "", s)
    }
    return trim(s)
}

function noteHz(name,    m, pc, acc, oct, midi) {
    if (name !~ /^[A-G](#|b)?-?[0-9]$/) {
        fail("not a note: " name)
    }
    pc = index("C D EF G A B", substr(name, 1, 1)) - 1
    acc = substr(name, 2, 1)
    if (acc == "#") { pc++ } else if (acc == "b") { pc-- }
    oct = substr(name, (acc == "#" || acc == "b") ? 3 : 2) + 0
    midi = 12 * (oct + 1) + pc
    return sprintf("%.3f", 440 * exp(log(2) * (midi - 69) / 12))
}

# One grid token of a voice in a pattern: note/chord, drum hit, hold or rest.
function tokenWhat(tok, isDrum,    parts, n, i, out) {
    if (tok == ".") { return "r" }
    if (tok == "-") { return "-" }
    if (isDrum) {
        if (tok == "x") { return "d:1.0" }
        if (tok == "o") { return "d:0.5" }
        fail("drum voices take x (hit), o (soft hit), - or .; got " tok)
    }
    n = split(tok, parts, "+")
    out = "n:" noteHz(parts[1])
    for (i = 2; i <= n; i++) {
        out = out "+" noteHz(parts[i])
    }
    return out
}

function parseVoice(    head, synth, fx, segs, n, kv, kvp, i, name, k, v) {
    n = split(restAfter(0), segs, /[ \t]+:([ \t]+|$)/)
    if (n < 2) { fail("voice needs ': <synth>'") }
    head = trim(segs[1]); synth = trim(segs[2]); fx = (n >= 3) ? trim(segs[3]) : ""
    n = split(head, kv, /[ \t]+/)
    name = kv[2]
    if (name in voiceIdx) { fail("voice defined twice: " name) }
    voiceIdx[name] = ++voiceCount
    voiceName[voiceCount] = name
    vol[name] = 0.5; pan[name] = 0; gate[name] = 0.9; attack[name] = 0.005
    release[name] = "all"; shape[name] = "l"; len[name] = 0; vfx[name] = ""
    for (i = 3; i <= n; i++) {
        if (split(kv[i], kvp, "=") != 2) { fail("expected key=value, got " kv[i]) }
        k = kvp[1]; v = kvp[2]
        if (k == "vol") vol[name] = v
        else if (k == "pan") pan[name] = v
        else if (k == "gate") gate[name] = v
        else if (k == "attack") attack[name] = v
        else if (k == "release") release[name] = v
        else if (k == "shape") shape[name] = v
        else if (k == "len") len[name] = v
        else fail("unknown voice setting " k)
    }
    synthOf[name] = synth
    fxOf[name] = fx
    isDrum[name] = (synth !~ /%f/)
}

function addPatternLine(    name, n, toks, i, key) {
    name = $1
    if (!(name in voiceIdx)) { fail("unknown voice " name) }
    n = split(restAfter(1), toks, /[ \t|]+/)
    for (i = 1; i <= n; i++) {
        if (toks[i] == "") { continue }
        key = curPattern SUBSEP name
        patLen[key]++
        pat[key, patLen[key]] = tokenWhat(toks[i], isDrum[name])
    }
}

function min(a, b) { return a < b ? a : b }

# Sounding part (gate or drum length), attack and release in samples, and gain.
function printSegment(n, start, S, what,    kind, hz, G, A, R, g) {
    kind = substr(what, 1, 1); hz = "-"; g = vol[n]
    if (kind == "r") {
        G = 0; A = 0; R = 0
    } else {
        G = isDrum[n] ? min(int(len[n] * rate), S) : int(S * gate[n])
        A = min(int(attack[n] * rate), G)
        R = (release[n] == "all") ? G : min(int(release[n] * rate), G)
        if (kind == "d") { g = vol[n] * substr(what, 3) } else { hz = substr(what, 3) }
    }
    printf "E\t%s\t%d\t%d\t%s\t%s\t%d\t%d\t%d\t%s\n", n, start, S, kind, hz, G, A, R, g
}

BEGIN { rate = rate ? rate : 44100; tempo = 0; grid = 0; level = 0; master = "" }

/^[ \t]*(#|$)/ { next }

$1 == "use"     { next }
$1 == "tempo"   { tempo = $2 + 0; next }
$1 == "grid"    { grid = $2 + 0; next }
$1 == "level"   { level = $2 + 0; next }
$1 == "master"  { master = restAfter(1); next }
$1 == "voice"   { parseVoice(); next }
$1 == "voicefx" {
    if (!($2 in voiceIdx)) { fail("unknown voice " $2) }
    vfx[$2] = restAfter(2); next
}
$1 == "pattern" {
    curPattern = $2
    if (curPattern in patSeen) { fail("pattern defined twice: " curPattern) }
    patSeen[curPattern] = 1
    patOrder[++patCount] = curPattern
    next
}
$1 == "song" {
    for (i = 2; i <= NF; i++) {
        if (!($i in patSeen)) { fail("song names unknown pattern " $i) }
        song[++songCount] = $i
    }
    next
}
{
    if (curPattern == "") { fail("unknown keyword " $1) }
    addPatternLine()
}

END {
    if (failed) { exit 1 }
    if (tempo <= 0 || grid <= 0) { print FILENAME ": tempo and grid are required" > "/dev/stderr"; exit 1 }
    if (songCount == 0) { print FILENAME ": song line missing" > "/dev/stderr"; exit 1 }
    # Every voice line of a pattern must cover the same number of steps.
    for (p = 1; p <= patCount; p++) {
        name = patOrder[p]; steps[name] = 0
        for (v = 1; v <= voiceCount; v++) {
            key = name SUBSEP voiceName[v]
            if (!(key in patLen)) { continue }
            if (steps[name] == 0) { steps[name] = patLen[key] }
            if (patLen[key] != steps[name]) {
                printf "%s: pattern %s: voice %s has %d steps, others %d\n", FILENAME, name, voiceName[v], patLen[key], steps[name] > "/dev/stderr"
                exit 1
            }
        }
    }
    total = 0
    for (s = 1; s <= songCount; s++) { total += steps[song[s]] }
    sps = rate * 60 / (tempo * grid)
    printf "H\t%d\t%s\t%s\n", int(total * sps + 0.5), level, master
    for (v = 1; v <= voiceCount; v++) {
        n = voiceName[v]
        printf "V\t%s\t%s\t%s\t%s\t%s\t%s\n", n, pan[n], shape[n], synthOf[n], (fxOf[n] == "" ? "-" : fxOf[n]), (vfx[n] == "" ? "-" : vfx[n])
    }
    for (v = 1; v <= voiceCount; v++) {
        n = voiceName[v]
        # Flatten the song for this voice; a hold extends the previous segment,
        # a hold at the very start (nothing to extend) is silence.
        cnt = 0
        for (s = 1; s <= songCount; s++) {
            key = song[s] SUBSEP n
            for (i = 1; i <= steps[song[s]]; i++) {
                w = (key in patLen) ? pat[key, i] : "r"
                if (w == "-" && cnt == 0) { w = "r" }
                if (w == "-" || (w == "r" && cnt > 0 && segWhat[cnt] == "r")) {
                    segSteps[cnt]++
                } else {
                    cnt++; segWhat[cnt] = w; segSteps[cnt] = 1
                }
            }
        }
        step = 0
        for (c = 1; c <= cnt; c++) {
            a = int(step * sps + 0.5); step += segSteps[c]; b = int(step * sps + 0.5)
            printSegment(n, a, b - a, segWhat[c])
        }
    }
}
