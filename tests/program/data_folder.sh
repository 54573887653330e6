#!/usr/bin/env bash
# The real program and its data folder, headless: one running copy per folder, a database that
# another process reads for a moment, a damaged file, a full disk at the first import and master
# versions beyond an int. Usage: data_folder.sh PELTO CASE
set -uo pipefail
pelto=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
data=$(mktemp -d)
home=$data/home
db=$home/pelto.db
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$data"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
source "$here/kill_support.sh"
db_tool_ready

# Every file of the folder with its checksum: what "touches nothing" compares.
snapshot() { (cd "$home" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
# Waits until the log of a running copy has not grown for a second.
wait_quiet() {
  local size=-1 now
  for _ in $(seq 60); do
    now=$(stat -c %s "$home/pelto.log")
    [[ $now == "$size" ]] && return 0
    size=$now
    sleep 1
  done
  fail "the running copy's log never settled"
}
# A served folder with the bundled master document and the version given.
serve_version() {
  local folder=$data/assets/prd/resource
  mkdir -p "$folder"
  cp "$root/res/assets/prd/resource/game-master.json.encrypted" "$folder/"
  sed "s/\"key_1\":[0-9]*}/\"key_1\":$1}/" "$root/res/assets/prd/resource/version-master.json" >"$folder/version-master.json"
  grep -qF "\"key_1\":$1}" "$folder/version-master.json" || fail "the served version is not $1"
}
served=(--asset-url "file://$data/assets/")

case $2 in
  second-copy)
    # A copy idles on the title (it will save the whole player row when it quits); every other
    # kind of run on the same folder says once that it is in use, exits 6 and touches nothing.
    timeout 300 "$pelto" --headless --data-dir "$home" --session >/dev/null 2>&1 || fail "the session before exited $?"
    before=$(query "SELECT heart FROM user_data; SELECT group_concat(id) FROM user_stage;")
    "$pelto" --headless --data-dir "$home" --frames 100000000 >/dev/null 2>"$data/first.err" &
    first=$!
    started+=("$first")
    for _ in $(seq 300); do grep -q "title shown" "$data/first.err" && break; sleep 0.1; done
    grep -q "title shown" "$data/first.err" || fail "the first copy never reached the title"
    wait_quiet
    files=$(snapshot)
    for run in "--stage 11 --autoplay" "" "--session" "--tour $data/tour" "--stage 1 --event --autoplay"; do
      # shellcheck disable=SC2086
      timeout 60 "$pelto" --headless --data-dir "$home" $run >"$data/out" 2>"$data/err"
      code=$?
      [[ $code == 6 ]] || fail "'$run': exit code $code, not 6"
      [[ $(wc -l <"$data/err") == 1 ]] || fail "'$run': not one line on stderr: $(head -c 400 "$data/err")"
      grep -q "^pelto: the data folder .* is in use by another running pelto" "$data/err" || fail "'$run': $(cat "$data/err")"
      [[ ! -s $data/out ]] || fail "'$run' wrote to stdout: $(head -c 300 "$data/out")"
      [[ $(snapshot) == "$files" ]] || fail "'$run' changed the folder: $(diff <(echo "$files") <(snapshot) | head -5)"
    done
    [[ ! -e $data/tour ]] || fail "the refused tour made its folder"
    # In a window (SDL's dummy video driver) the message box says it, and the exit code too.
    timeout 60 "$pelto" --data-dir "$home" --frames 30 --screenshot "$data/box.png" >/dev/null 2>"$data/err"
    code=$?
    [[ $code == 6 ]] || fail "the window copy exited $code, not 6: $(head -c 300 "$data/err")"
    ! grep -q "^pelto: the data folder" "$data/err" || fail "the window copy said it on stderr besides its message box"
    python3 "$here/png_not_blank.py" "$data/box.png" || fail "the window copy showed nothing"
    [[ $(snapshot) == "$files" ]] || fail "the window copy changed the folder"
    kill -TERM "$first"
    wait "$first"
    code=$?
    [[ $code == 0 ]] || fail "the first copy exited $code"
    [[ $(query "SELECT heart FROM user_data; SELECT group_concat(id) FROM user_stage;") == "$before" ]] ||
      fail "the first copy's progress changed: $before"
    # The lock goes with its process: the next copy plays.
    out=$(timeout 120 "$pelto" --headless --data-dir "$home" --stage 11 --autoplay 2>/dev/null)
    [[ $out == "result: cleared" ]] || fail "after the first copy ended, stage 11 did not play: $out"
    ;;
  reader-does-not-block)
    timeout 120 "$pelto" --headless --data-dir "$home" >/dev/null 2>&1 || fail "the first launch exited $?"
    # Another process holds a read transaction for two seconds while a run imports and saves.
    mkfifo "$data/reader"
    { printf "PRAGMA key = '%s';\nBEGIN;\nSELECT 'reading', count(*) FROM user_data;\n" "$key"
      sleep 2; printf "COMMIT;\n"; } | sqlcipher -batch -noheader "$db" >"$data/reader" 2>&1 &
    started+=($!)
    read -r line <"$data/reader"
    [[ $line == reading* ]] || fail "the reader could not read: $line"
    out=$(timeout 120 "$pelto" --headless --data-dir "$home" --stage 1 --autoplay 2>"$data/err")
    code=$?
    [[ $code == 0 && $out == "result: cleared" ]] || fail "a run beside a reader: exit $code, '$out': $(grep -i "locked\|cannot be used" "$data/err" | head -3)"
    [[ $(query "SELECT count(*) FROM user_stage WHERE id = 1;") == 1 ]] || fail "the clear beside a reader was not stored"
    ;;
  damaged-file-untouched)
    timeout 120 "$pelto" --headless --data-dir "$home" --stage 1 --autoplay >/dev/null 2>&1 || fail "the first run exited $?"
    # Player rows over many pages at the end of the file, then the page before the last spoiled.
    query "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 6000)
           INSERT INTO user_stage (id) SELECT i FROM n;" >/dev/null
    pages=$(( $(stat -c %s "$db") / 4096 ))
    (( pages > 8 )) || fail "the file has only $pages pages"
    head -c 64 /dev/zero | tr '\0' 'Z' | dd of="$db" bs=1 seek=$(( (pages - 2) * 4096 + 300 )) conv=notrunc status=none
    serve_version 999
    before=$(md5sum <"$db")
    for run in "" "--stage 3 --autoplay" "--session"; do
      # shellcheck disable=SC2086
      timeout 120 "$pelto" --headless --data-dir "$home" "${served[@]}" $run >"$data/out" 2>"$data/err"
      code=$?
      [[ $code == 5 ]] || fail "'$run' on a damaged file: exit code $code, not 5"
      [[ $(grep -c "^pelto: the database cannot be used: .*damaged" "$data/err") == 1 ]] || fail "'$run': not said once: $(grep '^pelto:' "$data/err")"
      ! grep -q "imported\|^result:" "$data/err" "$data/out" || fail "'$run' imported or played"
      [[ $(md5sum <"$db") == "$before" ]] || fail "'$run' wrote into the damaged file"
    done
    # A window (SDL's dummy video driver) shows the message and no title, and ends in failure too.
    timeout 120 "$pelto" --data-dir "$home" "${served[@]}" --frames 120 --screenshot "$data/box.png" >/dev/null 2>"$data/err"
    code=$?
    [[ $code == 5 ]] || fail "the window on a damaged file exited $code, not 5"
    ! grep -q "imported\|title shown" "$data/err" || fail "the window imported or showed the title"
    python3 "$here/png_not_blank.py" "$data/box.png" || fail "the window showed no message"
    [[ $(md5sum <"$db") == "$before" ]] || fail "the window wrote into the damaged file"
    ;;
  full-disk-first-import)
    # A real write failure: the files of the run may not grow past 200 KiB (RLIMIT_FSIZE, with
    # SIGXFSZ ignored, so a write past it fails with EFBIG as a full disk fails with ENOSPC).
    # The empty tables fit; the master data does not.
    (trap '' XFSZ; ulimit -f 200; exec timeout 120 "$pelto" --headless --data-dir "$home" >"$data/out" 2>"$data/err")
    code=$?
    [[ $code == 5 ]] || fail "the import on a full disk exited $code, not 5"
    [[ $(grep -c "^pelto: the database cannot be used: the master data could not be stored" "$data/err") == 1 ]] ||
      fail "the full disk was not said once: $(grep -i "full\|disk\|^pelto:" "$data/err" | head -5)"
    ! grep -q "title shown\|master data version .* imported" "$data/err" || fail "the title came up on empty tables"
    # In a window the same: the message instead of a title, and a failed exit however it ends.
    (trap '' XFSZ; ulimit -f 200; exec timeout 120 "$pelto" --data-dir "$home" --frames 120 >/dev/null 2>"$data/err")
    code=$?
    [[ $code == 5 ]] || fail "the window on a full disk exited $code, not 5"
    ! grep -q "title shown\|master data version .* imported" "$data/err" || fail "the window showed the title on empty tables"
    out=$(timeout 120 "$pelto" --headless --data-dir "$home" 2>&1) || fail "the launch with space exited $?"
    grep -q "master data version [0-9]* imported" <<<"$out" || fail "the launch with space did not import"
    out=$(timeout 120 "$pelto" --headless --data-dir "$home" --stage 1 --autoplay 2>/dev/null)
    [[ $out == "result: cleared" ]] || fail "stage 1 did not play after the import: $out"
    ;;
  big-version)
    timeout 120 "$pelto" --headless --data-dir "$home" >/dev/null 2>&1 || fail "the first launch exited $?"
    for version in 2147483648 9007199254740992; do
      serve_version "$version"
      out=$(timeout 120 "$pelto" --headless --data-dir "$home" "${served[@]}" 2>&1) || fail "version $version: exit $?"
      grep -q "master data version $version imported" <<<"$out" || fail "version $version was not imported"
      out=$(timeout 120 "$pelto" --headless --data-dir "$home" "${served[@]}" 2>&1) || fail "version $version again: exit $?"
      grep -qF "****skip download master." <<<"$out" || fail "version $version was imported a second time"
    done
    for version in -1 1.5; do
      serve_version "$version"
      out=$(timeout 120 "$pelto" --headless --data-dir "$home" "${served[@]}" 2>&1) || fail "version $version: exit $?"
      grep -q "^.*version document.*is not a whole number" <<<"$out" || fail "version $version: no refusal line"
      ! grep -q "master data version .* imported" <<<"$out" || fail "version $version was imported"
      grep -q "title shown" <<<"$out" || fail "version $version: no title"
    done
    [[ $(query "SELECT versionNumber FROM user_data;") == 9007199254740992 ]] || fail "the stored version changed"
    ;;
  *) fail "unknown case $2" ;;
esac
echo "ok: $2"
