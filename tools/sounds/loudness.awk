# Loudness of a sound as the RMS (dB full scale) of its loudest 50 ms window,
# channels averaged. sox's own windowed RMS is unreliable on sounds this
# short, so we measure it ourselves from `sox FILE -t dat -`.
# Usage: sox FILE -t dat - | awk -v rate=44100 -f loudness.awk
BEGIN { rate = rate ? rate : 44100; win = int(rate * 0.05); n = 0 }
/^;/ { next }
{
    s = 0
    for (i = 2; i <= NF; i++) { s += $i * $i }
    n++
    acc[n] = acc[n - 1] + s / (NF - 1)
    delete acc[n - win - 1]
    if (n >= win) {
        e = acc[n] - acc[n - win]
        if (e > best) { best = e }
    }
}
END {
    if (n < win && n > 0) { best = acc[n] * win / n }
    if (best <= 0) { print "-inf"; exit }
    printf "%.2f\n", 10 * log(best / win) / log(10)
}
