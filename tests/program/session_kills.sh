#!/usr/bin/env bash
# Whole sessions of the real program, killed (SIGKILL) at random moments. `pelto --headless
# --session` plays on from wherever its data folder was left, with taps and drags only: the
# tutorial and its gacha, the normal stages into the second area, a few event stages.
# By turns a kill falls at a random time, right after a random line of the log, or a few lines
# into a save. After every run the database must open with the key and be whole; every
# "stored: …" line the run printed (read back from the file before it was printed) must still
# hold; once past the tutorial nothing cleared is lost and the score never drops; and the hearts
# are exactly the start hearts plus each cleared stage's reward once, less the draw's cost once it
# is stored, plus the second area's reward once the clears that open it are stored (it is paid in
# the same save as the clear that opens it). A finished session starts over in a new folder.
# Usage: session_kills.sh PELTO [RUNS] [SEED]
set -uo pipefail
pelto=$1
runs=${2:-40}
seed=${3:-$$}
RANDOM=$seed
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data=$work/data
db=$data/pelto.db
fail() { echo "FAIL (run $run, seed $seed): $*"; exit 1; }
. "$here/kill_support.sh"
db_tool_ready

# Sets ok, progress, hearts, cleared (" 1 2 … "), score and expected hearts bases from the file.
read_state() {
    progress=0 hearts=0 cleared=" " score=0 base=0 areaReward=0 areaQuota=0 draws=0
    [[ -e $db ]] || return 0
    local out
    out=$(query "$integrityCheck
                 SELECT 'P:' || tutorialProgress || ' ' || heart FROM user_data WHERE id = 1;
                 SELECT 'C:' || id FROM user_stage WHERE id > 0 ORDER BY id;
                 SELECT 'S:' || score FROM user_ranking WHERE id = 1;
                 SELECT 'B:' || CAST((SELECT value FROM parameter WHERE key = 'startHeart') + COALESCE(SUM(heart), 0) AS INTEGER)
                   FROM stage WHERE id IN (SELECT id FROM user_stage WHERE id > 0);
                 SELECT 'A:' || reward FROM area_unlock WHERE id = 2;
                 SELECT 'Q:' || clearCount FROM area_unlock WHERE id = 1;
                 SELECT 'G:' || CAST(value AS INTEGER) FROM parameter WHERE key = 'gachaCost';
                 SELECT 'D:' || COALESCE(SUM(count), 0) FROM user_character;")
    [[ $(integrity_of "$out") == ok ]] || fail "the database is not whole: $out"
    read -r progress hearts <<<"$(sed -n 's/^P://p' <<<"$out")"
    progress=${progress:-0} hearts=${hearts:-0}
    cleared=" $(sed -n 's/^C://p' <<<"$out" | tr '\n' ' ')"
    score=$(sed -n 's/^S://p' <<<"$out"); score=${score:-0}
    base=$(sed -n 's/^B://p' <<<"$out"); base=${base%.*}; base=${base:-0}
    areaReward=$(sed -n 's/^A://p' <<<"$out"); areaReward=${areaReward:-0}
    areaQuota=$(sed -n 's/^Q://p' <<<"$out"); areaQuota=${areaQuota:-0}
    local cost owned
    cost=$(sed -n 's/^G://p' <<<"$out"); owned=$(sed -n 's/^D://p' <<<"$out")
    # Before the first launch has stored the starting character there may be none.
    draws=$((${owned:-0} > ownedAtStart ? ${owned:-0} - ownedAtStart : 0))
    ((draws <= 1)) || fail "$draws draws stored; the session draws once (the tutorial gacha)"
    # Each draw is paid in the save that stores it.
    base=$((base - ${cost:-0} * draws))
}

count() { wc -w <<<"$1"; }

# A full session's length, for the time-based kills.
mkdir -p "$data"
start=$(date +%s.%N)
"$pelto" --headless --session --data-dir "$data" >"$work/probe.txt" 2>"$work/probe.log"
span=$(echo "$(date +%s.%N) - $start" | bc)
grep -q "^session: done" "$work/probe.txt" || { echo "FAIL: the session does not play through unkilled:"; tail -20 "$work/probe.txt"; exit 1; }
logLines=$(wc -l <"$work/probe.log")
# The characters a new player owns: the played-through session holds those and its one draw.
ownedAtStart=$(query "SELECT 'D:' || COALESCE(SUM(count), 0) FROM user_character;" | sed -n 's/^D://p')
ownedAtStart=$((${ownedAtStart:-1} - 1))
rm -rf "$data"
fifo=$work/log.fifo
mkfifo "$fifo"

# Kills fall anywhere in a session and a little after, or a few statements into one of its saves
# (each begins with the user_data row).
killSpan=$(echo "$span * 1.1" | bc) killLines=$logLines saveMark='SQL : REPLACE INTO "user_data"' maxSaves=12 maxDeep=4

killed=0 ended=0 sessions=0
mkdir -p "$data"
read_state
for ((run = 1; run <= runs; run++)); do
    out=$work/out.txt
    beforeProgress=$progress beforeCleared=$cleared beforeScore=$score
    kill_run "$out" "$pelto" --headless --session --data-dir "$data"
    if ((wasKilled)); then ((killed++)); else ((ended++)); fi
    read_state
    if ((!wasKilled)); then
        [[ $code == 0 ]] || fail "a run that was left to end exited $code: $(tail -5 "$out")"
        grep -q "^session: done" "$out" || fail "a run that was left to end did not finish the session"
    fi
    while read -r what value _; do
        case $what in
            stage) [[ $cleared == *" $value "* ]] || fail "stage $value was stored and is gone (cleared:$cleared)" ;;
            score) ((score >= value)) || fail "score $value was stored and is now $score" ;;
            draw) ((draws == 1)) || fail "the tutorial draw was stored and is gone" ;;
        esac
    done < <(sed -n 's/^stored: //p' "$out")
    if ((beforeProgress == 2)); then
        ((progress == 2)) || fail "the finished tutorial came back (progress $progress)"
        for s in $beforeCleared; do
            [[ $cleared == *" $s "* ]] || fail "stage $s was cleared and is gone (cleared:$cleared)"
        done
        ((score >= beforeScore)) || fail "the score fell from $beforeScore to $score"
    fi
    if ((progress == 2)); then
        expected=$base
        ((areaQuota > 0 && $(count "$cleared") >= areaQuota)) && expected=$((base + areaReward))
        ((hearts == expected)) || fail "$hearts hearts for the clears$cleared: each reward once makes $expected (the second area's $areaReward once $areaQuota are cleared)"
    fi
    if grep -q "^session: done" "$out"; then
        ((sessions++))
        rm -rf "$data"
        mkdir -p "$data"
        read_state
    fi
done
((killed >= runs / 3)) || { echo "FAIL: only $killed of $runs runs were killed (a session takes ${span}s)"; exit 1; }
echo "ok: $killed kills and $ended ended runs, $sessions sessions played through; last: progress $progress, $hearts hearts, stages$cleared, score $score"
