#!/usr/bin/env bash
# The real program end to end, headless, in a fresh data folder each: what a player and a stage
# designer run. Usage: runs.sh PELTO CASE
set -uo pipefail
pelto=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }

case $2 in
  first-and-second-launch)
    out=$("$pelto" --headless --data-dir "$data" 2>&1) || fail "first launch exited $?"
    grep -q "master data version .* imported" <<<"$out" || fail "the first launch did not import"
    grep -q "title shown" <<<"$out" || fail "the first launch did not reach the title"
    out=$("$pelto" --headless --data-dir "$data" 2>&1) || fail "second launch exited $?"
    grep -qF "****skip download master." <<<"$out" || fail "the second launch did not skip the import"
    grep -q "title shown" <<<"$out" || fail "the second launch did not reach the title"
    ;;
  stage-1-autoplay)
    out=$("$pelto" --headless --data-dir "$data" --stage 1 --autoplay --screenshot "$data/s1.png" 2>&1)
    code=$?
    [[ $code == 0 ]] || fail "exit code $code"
    grep -q "^result: cleared" <<<"$out" || fail "no \"result: cleared\""
    [[ -s $data/s1.png ]] || fail "no screenshot"
    ;;
  unfinished-and-failed)
    "$pelto" --headless --data-dir "$data" --stage 3 --frames 30 >/dev/null 2>&1
    code=$?
    [[ $code == 4 ]] || fail "a run cut short by --frames exited $code, not 4"
    out=$("$pelto" --headless --data-dir "$data" --stage 3 --shots "270:380,270:380,270:380,270:380,270:380,270:380,270:380" 2>&1)
    code=$?
    [[ $code == 3 ]] || fail "shooting into the floor exited $code, not 3"
    grep -q "^result: failed" <<<"$out" || fail "no \"result: failed\""
    ;;
  gallery)
    out=$(timeout 120 "$pelto" --headless --data-dir "$data" --gallery --screenshot "$data/gallery.png" 2>&1)
    code=$?
    [[ $code == 0 ]] || fail "the gallery exited $code"
    [[ $(stat -c %s "$data/gallery.png" 2>/dev/null || echo 0) -gt 100000 ]] || fail "no gallery picture"
    ;;
  tour)
    out=$(timeout 840 "$pelto" --headless --data-dir "$data" --tour "$data/tour" 2>&1)
    code=$?
    [[ $code == 0 ]] || fail "the tour exited $code"
    mapfile -t listed < <(sed -n 's/^tour: //p' <<<"$out")
    (( ${#listed[@]} >= 14 )) || fail "the tour listed ${#listed[@]} pictures"
    # Every screen of the game, and every popup.
    for name in loading loading-waiting title title-settings stage-select stage-select-event stage-select-tutorial \
                game-tutorial game-aim game-arrow game-pause game-event game-area-05 game-area-10 clear-normal clear-area-unlock clear-event \
                failed-obstacle failed-continue chara-list chara-large-view gacha-lever gacha-result-evolution \
                popup-heart-shortage popup-video popup-reward-heart popup-heart-shortage-cooldown \
                popup-locked-stage popup-push popup-share popup-share-compose popup-share-typed popup-share-heart \
                popup-share-picture; do
      printf '%s\n' "${listed[@]}" | grep -qx "$data/tour/$name.png" || fail "no $name.png listed"
    done
    # The loaded wall needs a display (the web view's helper draws the page); without one the tour
    # says so and pictures no retry panel under the name "loaded".
    if [[ -n ${DISPLAY:-} ]]; then
      printf '%s\n' "${listed[@]}" | grep -qx "$data/tour/wall-loaded.png" || fail "no wall-loaded.png listed"
    else
      ! printf '%s\n' "${listed[@]}" | grep -qx "$data/tour/wall-loaded.png" || fail "wall-loaded.png listed without a display"
      grep -q "tour wall: the page needs a display" <<<"$out" || fail "the tour did not say the wall needs a display"
    fi
    python3 "$(dirname "$0")/png_not_blank.py" "${listed[@]}" || fail "a tour picture is missing or blank"
    ;;
  bad-flags)
    "$pelto" --stage x >/dev/null 2>&1; [[ $? == 2 ]] || fail "--stage x was accepted"
    "$pelto" --shots "90:380" >/dev/null 2>&1; [[ $? == 2 ]] || fail "--shots without a stage was accepted"
    out=$("$pelto" --headless --data-dir "$data" --stage 3 --shots "north:far" 2>&1); [[ $? == 2 ]] || fail "bad shots accepted"
    grep -q "north:far" <<<"$out" || fail "the bad shot is not named"
    "$pelto" --session --stage 3 >/dev/null 2>&1; [[ $? == 2 ]] || fail "--session with --stage was accepted"
    ;;
  session-stops)
    # A session that cannot play through says once where it stopped, exits 4 and never says done.
    stopped() {
      local what=$1 code=$2 out=$3
      [[ $code == 4 ]] || fail "$what: exit code $code, not 4"
      [[ $(grep -c "^session: stopped: " <<<"$out") == 1 ]] || fail "$what: not one stopped line: $out"
      ! grep -q "^session: done" <<<"$out" || fail "$what: said done"
    }
    out=$(timeout 120 "$pelto" --headless --data-dir "$data/short" --session --frames 300 2>/dev/null)
    stopped "cut short by --frames" $? "$out"
    # With no master data (an asset server that is not there) the start button leads nowhere.
    out=$(timeout 120 "$pelto" --headless --data-dir "$data/bare" --session --asset-url file:///nonexistent/ 2>/dev/null)
    stopped "no master data" $? "$out"
    grep -q "^session: stopped: waited .* in vain for the stage select" <<<"$out" || fail "the step that timed out is not named: $out"
    ;;
  idle-run-ends)
    # Shots used up (or none given) and nothing moving: the run ends by itself, unfinished.
    for shots in "270:380" ""; do
      args=(--headless --data-dir "$data" --stage 3)
      [[ -n $shots ]] && args+=(--shots "$shots")
      out=$(timeout 120 "$pelto" "${args[@]}" 2>&1)
      code=$?
      [[ $code == 4 ]] || fail "an idle run with shots '$shots' exited $code, not 4"
      grep -q "^result: unfinished" <<<"$out" || fail "no \"result: unfinished\" for shots '$shots'"
    done
    ;;
  hostile-stage)
    # A wall and a girl at x 1e39: both refused, one line each, and the stage still plays.
    sed -e '0,/<object id="[0-9]*" x="[0-9.]*"/s//<object id="90" x="1e39"/' \
        -e '0,/type="Girl" x="[0-9.]*"/s//type="Girl" x="1e39"/' "$root/assets/stages/normal/22.tmx" >"$data/far.tmx"
    out=$(timeout 120 "$pelto" --headless --data-dir "$data" --play-tmx "$data/far.tmx" --stage 22 --shots "90:380" 2>&1)
    code=$?
    [[ $code == 3 || $code == 4 ]] || fail "a map with x=1e39 exited $code"
    [[ $(grep -c "refused: x 1e+39 is out of range" <<<"$out") == 2 ]] || fail "not one line per refused object"
    grep -q "the stage does not start" <<<"$out" && fail "the stage with two good girls left did not start"
    # A map that cannot be read does not start: nothing is cleared.
    echo "<map" >"$data/broken.tmx"
    out=$(timeout 120 "$pelto" --headless --data-dir "$data" --play-tmx "$data/broken.tmx" --stage 20 2>&1)
    code=$?
    [[ $code == 4 ]] || fail "an unreadable map exited $code, not 4"
    grep -q "the stage does not start" <<<"$out" || fail "no line saying the stage does not start"
    grep -q "^result: cleared" <<<"$out" && fail "an unreadable map was cleared"
    ;;
  mistyped-girl)
    # The map's only girl is typed "girl": the stage would be cleared at once and pay. It never
    # starts, says why, and the data folder holds what it held before.
    here=$(cd "$(dirname "$0")" && pwd)
    . "$here/kill_support.sh"
    db_tool_ready
    db=$data/pelto.db
    state() { query "SELECT 'S:' || heart || '|' || (SELECT count(*) FROM user_stage WHERE id > 0) FROM user_data;" | sed -n 's/^S://p'; }
    "$pelto" --headless --data-dir "$data" >/dev/null 2>&1 || fail "the first launch exited $?"
    before=$(state)
    [[ -n $before ]] || fail "no player record after the first launch"
    sed 's/type="Girl"/type="girl"/' "$root/assets/stages/normal/3.tmx" >"$data/mistyped.tmx"
    out=$(timeout 120 "$pelto" --headless --data-dir "$data" --play-tmx "$data/mistyped.tmx" --stage 3 --shots "90:380" 2>&1)
    code=$?
    [[ $code == 4 ]] || fail "the map with a mistyped girl exited $code, not 4"
    grep -q "^result: unfinished" <<<"$out" || fail "no \"result: unfinished\""
    grep -q "^result: cleared" <<<"$out" && fail "the map with no girl was cleared"
    grep -qF "stage 3: it has no girl; the stage does not start" <<<"$out" || fail "no line saying why"
    [[ $(grep -c 'unknown object type "girl"' <<<"$out") == 1 ]] || fail "the unknown type is not named once"
    [[ $(state) == "$before" ]] || fail "the records moved from $before to $(state)"
    ;;
  unusable-database)
    "$pelto" --headless --data-dir "$data" --stage 1 --autoplay >/dev/null 2>&1 || fail "the first run failed"
    # Each way of spoiling the database: exit 5, one line saying so, no result, the file untouched.
    refused() {
      local what=$1; shift
      local before; before=$(md5sum <"$data/pelto.db")
      "$@" >"$data/out" 2>"$data/err"
      local code=$?
      [[ $code == 5 ]] || fail "$what: exit code $code, not 5"
      [[ $(grep -c "^pelto: the database cannot be used" "$data/err") == 1 ]] || fail "$what: not said once on stderr"
      [[ $(grep -c "データベースを開けません" "$data/err") -le 1 ]] || fail "$what: the failure floods the log"
      ! grep -q "^result:" "$data/out" || fail "$what: a result was printed"
      [[ $(md5sum <"$data/pelto.db") == "$before" ]] || fail "$what: the file was written"
    }
    refused "another passphrase" env PELTO_DB_PASSPHRASE=Wrong123 "$pelto" --headless --data-dir "$data" --stage 3 --autoplay
    refused "another passphrase, no stage" env PELTO_DB_PASSPHRASE=Wrong123 "$pelto" --headless --data-dir "$data"
    cp "$data/pelto.db" "$data/good.db"
    printf 'not a database at all, not at all' | dd of="$data/pelto.db" conv=notrunc status=none
    refused "a damaged header" "$pelto" --headless --data-dir "$data" --stage 3 --autoplay
    mv "$data/good.db" "$data/pelto.db"
    # Read-only needs a user the file's permissions apply to: root writes anything.
    as=()
    if [[ $(id -u) == 0 ]]; then
      command -v setpriv >/dev/null || { echo "ok: $2 (read-only cases skipped: no setpriv)"; exit 0; }
      as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
      # A clone inside a private folder (mktemp -d is 0700) is out of that user's reach.
      if ! "${as[@]}" test -x "$pelto" || ! "${as[@]}" test -r "$root/res/settings.conf"; then
        echo "ok: $2 (read-only cases skipped: the build is out of reach of an unprivileged user)"; exit 0
      fi
    fi
    chmod 755 "$data"; chmod 444 "$data/pelto.db"
    refused "a read-only file" "${as[@]}" "$pelto" --headless --data-dir "$data" --stage 3 --autoplay
    chmod 666 "$data/pelto.db"; chmod 555 "$data"
    refused "a read-only folder" "${as[@]}" "$pelto" --headless --data-dir "$data" --stage 3 --autoplay
    chmod 755 "$data"
    ;;
  quiet-stdout)
    # stdout is for the game's own lines, which scripts read; the log goes to stderr.
    own='^(result: (cleared|failed|unfinished)|solution: .*|no solution; best try: .*|survey: .*)$'
    out=$("$pelto" --headless --data-dir "$data" 2>/dev/null) || fail "the title run exited $?"
    [[ -z $out ]] || fail "the title run wrote to stdout: $(head -c 300 <<<"$out")"
    out=$("$pelto" --headless --data-dir "$data" --stage 1 --autoplay 2>/dev/null) || fail "the stage run exited $?"
    [[ $out == "result: cleared" ]] || fail "the stage run's stdout is not its one result line: $(head -c 300 <<<"$out")"
    out=$("$pelto" --headless --data-dir "$data" --stage 3 --solve 2>/dev/null)
    stray=$(grep -Ev "$own" <<<"$out")
    [[ -z $stray ]] || fail "the solver wrote other lines to stdout: $(head -c 300 <<<"$stray")"
    grep -q "^result: " <<<"$out" || fail "the solver's run printed no result"
    # Its trials run far faster than sound plays: they play none, so no channel ever runs out.
    "$pelto" --headless --data-dir "$data" --stage 3 --survey >/dev/null 2>"$data/survey.err"
    ! grep -q "No free channels" "$data/survey.err" || fail "the survey's trials played sounds"
    out=$(timeout 300 "$pelto" --headless --data-dir "$data" --session 2>/dev/null) || fail "the session exited $?: $out"
    stray=$(grep -Ev '^(stored: (stage|score) [0-9]+|stored: draw|session: done)$' <<<"$out")
    [[ -z $stray ]] || fail "the session wrote other lines to stdout: $(head -c 300 <<<"$stray")"
    [[ $(tail -1 <<<"$out") == "session: done" ]] || fail "the session did not end with \"session: done\""
    ;;
  help-and-readme)
    # Every flag the parser takes is in --help and in the README's flag list, and nothing more.
    parsed=$(grep -o 'a == "--[a-z-]*"' "$root/app/CommandLine.cpp" | grep -o -- '--[a-z-]*' | sort -u)
    [[ -n $parsed ]] || fail "no flags found in app/CommandLine.cpp"
    help=$("$pelto" --help 2>/dev/null) || fail "--help exited $?"
    helped=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
    readme=$(sed -n '/^## Flags/,/^## Authoring/p' "$root/README.md" | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [[ $helped == "$parsed" ]] || fail "--help and the parser differ: $(diff <(echo "$parsed") <(echo "$helped") | grep '^[<>]' | tr '\n' ' ')"
    [[ $readme == "$parsed" ]] || fail "README.md and the parser differ: $(diff <(echo "$parsed") <(echo "$readme") | grep '^[<>]' | tr '\n' ' ')"
    [[ $("$pelto" -h 2>/dev/null) == "$help" ]] || fail "-h is not --help"
    ;;
  aim-and-trace)
    # The aim line of a held drag lies on the flight that same drag then takes, dot by dot.
    while read -r stage shot; do
      "$pelto" --headless --data-dir "$data" --stage "$stage" --aim "$shot" >"$data/aim" 2>/dev/null \
        || fail "stage $stage --aim $shot exited $?"
      [[ $(grep -c '^aim: ' "$data/aim") == 1 ]] || fail "stage $stage --aim $shot: not one aim line"
      "$pelto" --headless --data-dir "$data" --stage "$stage" --shots "$shot" --trace >"$data/trace" 2>/dev/null
      grep -q '^trace: 0 ' "$data/trace" || fail "stage $stage --trace $shot printed no trace"
      verdict=$(python3 "$(dirname "$0")/aim_within.py" "$data/aim" "$data/trace" 12) \
        || fail "stage $stage $shot: the line is off the flight: $verdict"
    done <<'SHOTS'
3 30:380
12 45:380
19 120:300
SHOTS
    "$pelto" --headless --data-dir "$data" --stage 3 --aim "30:380,40:380" >/dev/null 2>&1; [[ $? == 2 ]] || fail "--aim with two shots was accepted"
    "$pelto" --headless --data-dir "$data" --stage 3 --trace >/dev/null 2>&1; [[ $? == 2 ]] || fail "--trace without shots was accepted"
    ;;
  play-tmx-here)
    # A map named relative to the current folder is found there, outside the repository.
    mkdir -p "$data/maps"
    cp "$root/assets/stages/normal/3.tmx" "$data/maps/box.tmx"
    cp "$root/assets/stages/normal/3.solution" "$data/maps/box.solution"
    out=$(cd "$data" && "$pelto" --headless --data-dir "$data/d" --play-tmx maps/box.tmx --stage 3 --autoplay 2>&1)
    grep -q "^result: cleared" <<<"$out" || fail "maps/box.tmx from its own folder: $(tail -2 <<<"$out")"
    out=$(cd "$data" && "$pelto" --headless --data-dir "$data/d" --play-tmx maps 2>&1); [[ $? == 2 ]] || fail "a folder was taken for a map"
    ;;
  cool-downs-come-back)
    # The shipped data names no time server: a used video and a used share whose recover time is
    # an hour past are available again after one launch; a clock set back before the last
    # verified launch keeps them used.
    here=$(dirname "$0") db=$data/pelto.db
    source "$here/kill_support.sh"
    db_tool_ready
    "$pelto" --headless --data-dir "$data" >/dev/null 2>&1 || fail "the first launch exited $?"
    used="UPDATE user_data SET isMovieEnable = 0, movieRecoverTime = $(($(date +%s) - 3600)),
          isDailyShare = 0, dailyShareRecoverTime = $(($(date +%s) - 3600));"
    state="SELECT 'S:' || isMovieEnable || isDailyShare FROM user_data;"
    query "$used" >/dev/null
    [[ $(query "$state" | sed -n 's/^S://p') == 00 ]] || fail "the cool-downs were not set: $(query "$state")"
    out=$("$pelto" --headless --data-dir "$data" 2>&1) || fail "the second launch exited $?"
    [[ $(query "$state" | sed -n 's/^S://p') == 11 ]] || fail "video and share are not back after a launch: $(query "$state")"
    grep -q '<lastVerifiedTime>[0-9]*</lastVerifiedTime>' "$data/UserDefault.xml" || fail "no verified launch kept"
    sed -i "s#<lastVerifiedTime>[0-9]*<#<lastVerifiedTime>$(($(date +%s) + 86400))<#" "$data/UserDefault.xml"
    query "$used" >/dev/null
    out=$("$pelto" --headless --data-dir "$data" 2>&1) || fail "the third launch exited $?"
    [[ $(query "$state" | sed -n 's/^S://p') == 00 ]] || fail "a clock set back still brought them back: $(query "$state")"
    grep -q "earlier than the last verified launch" <<<"$out" || fail "the refused clock is not said"
    ;;
  still-frames)
    # A still title keeps its picture: after its entrance nothing is drawn or shown.
    out=$(timeout 120 "$pelto" --headless --data-dir "$data" --frames 600 --profile 2>&1) || fail "the title run exited $?"
    line=$(grep '^profile: TitleScene frames' <<<"$out") || fail "no profile line for the title"
    read -r frames skipped < <(sed -E 's/^profile: TitleScene frames ([0-9]+), skipped ([0-9]+),.*/\1 \2/' <<<"$line")
    (( skipped >= frames - 120 )) || fail "the still title drew $((frames - skipped)) of its $frames frames"
    # Through every screen, no frame kept a picture that what the scene would draw had left behind.
    out=$(PELTO_CHECK_STILL=1 timeout 600 "$pelto" --headless --data-dir "$data" --tour "$data/still" --profile 2>&1) \
      || fail "the checked tour exited $?"
    grep -q '^profile: frames .*, skipped [1-9]' <<<"$out" || fail "the tour skipped no frame: nothing was checked"
    if grep -q 'still frame check' <<<"$out"; then fail "$(grep -m3 'still frame check' <<<"$out")"; fi
    ;;
  difficulty-table)
    # The survey table of docs/stages.md, rewritten from real surveys (on a copy of the table).
    # Stage 3's row spoilt: measured again, it is put right; every other row stays.
    sed -n '/^<!-- difficulty table -->$/,/^$/p' "$root/docs/stages.md" | sed 's/^| 3 | [0-9]* | [0-9.]* | - |/| 3 | 999 | 99.9 | - |/' > "$data/page.md"
    printf 'after the table\n' >> "$data/page.md"
    grep -qF '| 3 | 999 | 99.9 |' "$data/page.md" || fail "no row of stage 3 to spoil"
    rows=$(grep -c '^| ' "$data/page.md")
    python3 "$root/tools/stages/difficulty_table.py" --pelto "$pelto" --doc "$data/page.md" --only normal/3 event/9 \
      2>"$data/log" || fail "the script failed: $(cat "$data/log")"
    for stage in "3|normal|3" "event 9|event|9"; do
      IFS='|' read -r name kind n <<<"$stage"
      flag=(); [[ $kind == event ]] && flag=(--event)
      line=$("$pelto" --headless --data-dir "$data/s$kind$n" --play-tmx "$root/assets/stages/$kind/$n.tmx" --stage "$n" "${flag[@]}" --survey 2>/dev/null)
      [[ $line =~ ^survey:\ ([0-9]+)\ of\ [0-9]+\ single\ shots\ clear\ \(([0-9.]+)%\) ]] || fail "no survey line: $line"
      grep -qF "| $name | ${BASH_REMATCH[1]} | ${BASH_REMATCH[2]} |" "$data/page.md" || fail "no row \"$name\" with ${BASH_REMATCH[1]} / ${BASH_REMATCH[2]}: $(cat "$data/page.md")"
    done
    # Event 9 has two girls: its second figure is the mean survey of each girl alone on a copy.
    grep -qE '^\| 3 \| [0-9]+ \| [0-9.]+ \| - \|' "$data/page.md" || fail "stage 3 (one girl) has an alone figure: $(cat "$data/page.md")"
    python3 - "$root/assets/stages/event/9.tmx" "$data/alone" <<'PY' || fail "no map of a girl alone"
import os, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
girls = list(re.finditer(r'  <object id="\d+" type="Girl"[^\n/]*(/>\n|>\n.*?</object>\n)', text, re.S))
assert len(girls) == 2, len(girls)
os.makedirs(sys.argv[2])
for keep in range(2):
    other = girls[1 - keep]
    with open(os.path.join(sys.argv[2], f"{keep}.tmx"), "w", encoding="utf-8") as out:
        out.write(text[:other.start()] + text[other.end():])
PY
    sum=0
    for keep in 0 1; do
      line=$("$pelto" --headless --data-dir "$data/alone$keep" --play-tmx "$data/alone/$keep.tmx" --stage 9 --event --survey 2>/dev/null)
      [[ $line =~ \(([0-9.]+)%\) ]] || fail "no survey of girl $keep alone: $line"
      sum=$(python3 -c "print($sum + ${BASH_REMATCH[1]})")
    done
    alone=$(python3 -c "print(f'{$sum / 2:.1f}')")
    grep -qE "\| event 9 \| [0-9]+ \| [0-9.]+ \| $alone \|" "$data/page.md" || fail "event 9 has not the alone figure $alone: $(cat "$data/page.md")"
    ! grep -qF '| 3 | 999 |' "$data/page.md" || fail "the old row of stage 3 was kept"
    [[ $(grep -c '^| ' "$data/page.md") == "$rows" ]] || fail "rows were lost or added: $(cat "$data/page.md")"
    grep -qE '^\| 1 \| [0-9]+ \| [0-9.]+ \|' "$data/page.md" || fail "the row of stage 1 was lost"
    tail -1 "$data/page.md" | grep -qx 'after the table' || fail "the text after the table was lost"
    ;;
  *) fail "unknown case $2" ;;
esac
echo "ok: $2"
