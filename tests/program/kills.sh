#!/usr/bin/env bash
# A scripted session of stage runs of the real program, each killed (SIGKILL) at a random moment
# or left to end. By turns a kill falls at a random time, right after a random line of the
# program's log, or a few lines into its first save, so that every step the program logs (each
# statement of a save among them) is a place where it dies. After every run the database must open with the key and be whole, a run that
# ended or printed "result: cleared" must have its clear stored, and the stored state may only
# have moved by that one run: nothing, or its clear with exactly its reward (the first-clear
# reward once, with the second area's reward on the clear that opens it; later the repeat
# reward). Usage: kills.sh PELTO [RUNS] [SEED]
set -uo pipefail
pelto=$1
runs=${2:-60}
seed=${3:-$$}
RANDOM=$seed
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
db=$data/pelto.db
fail() { echo "FAIL (run $run, stage $stage, seed $seed): $*"; exit 1; }
. "$here/kill_support.sh"
db_tool_ready

# The stored state as "hearts|cleared ids" after checking the file is whole.
stored() {
    [[ -e $db ]] || { echo "0|"; return 0; }
    local out
    out=$(query "$integrityCheck
                 SELECT 'H:' || heart FROM user_data WHERE id = 1;
                 SELECT 'C:' || id FROM user_stage WHERE id > 0 ORDER BY id;")
    [[ $(integrity_of "$out") == ok ]] || { echo "the database is not whole: $out"; return 1; }
    local hearts
    hearts=$(sed -n 's/^H://p' <<<"$out")
    echo "${hearts:-0}|$(sed -n 's/^C://p' <<<"$out" | tr '\n' ' ')"
}

# First-clear and repeat rewards of a stage, from the imported master table.
rewards() { query "SELECT 'R:' || heart || ' ' || cleardHeart FROM stage WHERE id = $1;" | sed -n 's/^R://p'; }

has() { [[ " $1 " == *" $2 "* ]]; }
count() { wc -w <<<"$1"; }
# A clear pays up to the 999 cap and never takes away hearts held above it.
capped() {
    local h=$1
    if ((h < 999)); then h=$((h + $2)); ((h > 999)) && h=999; fi
    echo "$h"
}

stages=6
# A first run takes about this long (seconds) and logs about this many lines on this machine;
# kills fall anywhere in them and a little after.
start=$(date +%s.%N)
lines=$("$pelto" --headless --data-dir "$data/probe" --stage 1 --autoplay 2>&1 >/dev/null | wc -l)
span=$(echo "$(date +%s.%N) - $start" | bc)
fifo=$data/log.fifo
mkfifo "$fifo"

# Each run is killed at its moment: any time up to a little after a first run's length, any
# line up to a little past a first run's log, or a few statements into its first save.
killSpan=$(echo "$span * 1.2" | bc) killLines=$((lines + lines / 10)) saveMark="REPLACE INTO" maxSaves=1 maxDeep=6

# What opens the second area: clears of the first, and the hearts that pays (imported by the probe run).
read -r areaQuota areaReward <<<"$(db=$data/probe/pelto.db query "SELECT 'Q:' || (SELECT clearCount FROM area_unlock WHERE id = 1) || ' ' || (SELECT reward FROM area_unlock WHERE id = 2);" | sed -n 's/^Q://p')"
[[ -n ${areaReward:-} ]] || { echo "FAIL: no area_unlock rows in the imported master data"; exit 1; }
rm -rf "$data/probe"
state="0|"
next=1
killed=0
ended=0
for ((run = 1; run <= runs; run++)); do
    # Every stage in turn until each has had a run that ended; then repeat clears at random.
    if ((next <= stages)); then stage=$next; else stage=$((RANDOM % stages + 1)); fi
    out=$data/out.txt
    kill_run "$out" "$pelto" --headless --data-dir "$data" --stage "$stage" --autoplay
    if ((wasKilled)); then
        ((killed++))
    else
        ((ended++))
        [[ $code == 0 ]] || fail "a run that was left to end exited $code"
        grep -q "^result: cleared" "$out" || fail "a run that was left to end did not clear"
    fi

    after=$(stored) || fail "$after"
    hearts=${state%%|*}
    cleared=${state#*|}
    nowCleared=${after#*|}
    if grep -q "^result: cleared" "$out" && ! has "$nowCleared" "$stage"; then
        fail "\"result: cleared\" was printed but the clear is not stored"
    fi
    if [[ $after != "$state" ]]; then
        read -r first repeat <<<"$(rewards "$stage")"
        if has "$cleared" "$stage"; then
            expected="$(capped "$hearts" "${repeat:-0}")|$cleared"
        else
            pay=${first:-0}
            # The first clear that completes the first area's quota also pays the second area's
            # reward, in the same save (every stage played here is in the first area).
            (($(count "$cleared") + 1 == areaQuota)) && pay=$((pay + areaReward))
            expected="$(capped "$hearts" "$pay")|$(tr ' ' '\n' <<<"$cleared $stage" | sed '/^$/d' | sort -n | tr '\n' ' ')"
        fi
        [[ $after == "$expected" ]] || fail "stored $after after $state; the only allowed change is $expected"
    fi
    ((wasKilled == 0 && stage == next)) && ((next++))
    state=$after
done
((killed >= runs / 3)) || { echo "FAIL: only $killed of $runs runs were killed (a run takes ${span}s)"; exit 1; }
echo "ok: $killed kills and $ended ended runs; stored: ${state%%|*} hearts, stages ${state#*|}"
