#!/usr/bin/env bash
# Something other than a regular file where the game keeps a file of its data folder (a FIFO, a
# directory, a link to /dev/full): the launch neither blocks nor fails. It says so in one line,
# goes on without that file, reaches the title and exits 0. Usage: special_files.sh PELTO CASE
set -uo pipefail
pelto=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }

# Puts KIND (fifo, directory, devfull) at PATH.
place() {
  case $1 in
    fifo) mkfifo "$2" ;;
    directory) mkdir "$2" ;;
    devfull) ln -s /dev/full "$2" ;;
  esac
}

# One launch to the title, bounded: exit 0, the title reached, the one line (matching LINE) said.
launch_with() {
  local what=$1 line=$2 out code
  out=$(timeout 30 "$pelto" --headless --data-dir "$data/run" 2>&1)
  code=$?
  [[ $code == 0 ]] || fail "$what: exit code $code (124: it hung)"
  grep -q "title shown" <<<"$out" || fail "$what: the title was never shown"
  [[ $(grep -cF -- "$line" <<<"$out") == 1 ]] || fail "$what: not one line \"$line\": $(grep -e "regular file" -e "cannot be replaced" <<<"$out")"
  compgen -G "$data/run/*.tmp*" >/dev/null && fail "$what: a temporary file was left: $(ls "$data/run")"
  return 0
}

declare -A said=([fifo]="a FIFO" [directory]="a directory" [devfull]="a symbolic link")

case $2 in
  data-files)
    # The first launch imports; each case then starts on that folder with one file replaced.
    timeout 60 "$pelto" --headless --data-dir "$data/run" >/dev/null 2>&1 || fail "the first launch failed"
    for name in pelto.log analytics.log rankings.json reminders.tsv UserDefault.xml; do
      for kind in fifo directory devfull; do
        rm -rf "${data:?}/run/$name"
        place $kind "$data/run/$name"
        launch_with "$name as $kind" "$data/run/$name is ${said[$kind]}, not a regular file: the game goes on without it"
        [[ -e $data/run/$name || -L $data/run/$name ]] || fail "$name as $kind: it was removed"
        [[ -f $data/run/$name && ! -L $data/run/$name ]] && fail "$name as $kind: it was replaced by a file"
      done
      rm -rf "${data:?}/run/$name"
    done
    ;;
  full-log-kept)
    # A log at its limit rotates at the first line; when the old file cannot be replaced the full
    # log stays as it was, neither truncated nor dropped.
    timeout 60 "$pelto" --headless --data-dir "$data/run" >/dev/null 2>&1 || fail "the first launch failed"
    for kind in fifo directory devfull; do
      rm -rf "${data:?}/run/pelto.log.1"
      place $kind "$data/run/pelto.log.1"
      head -c 1100000 /dev/zero | tr '\0' 'x' >"$data/run/pelto.log"
      before=$(md5sum <"$data/run/pelto.log")
      launch_with "pelto.log.1 as $kind" "$data/run/pelto.log.1 cannot be replaced"
      [[ $(md5sum <"$data/run/pelto.log") == "$before" ]] || fail "pelto.log.1 as $kind: the full log was changed"
    done
    # With room for it, the old file is replaced as before.
    rm -rf "${data:?}/run/pelto.log.1"
    head -c 1100000 /dev/zero | tr '\0' 'x' >"$data/run/pelto.log"
    timeout 30 "$pelto" --headless --data-dir "$data/run" >/dev/null 2>&1 || fail "the launch with a full log failed"
    [[ $(stat -c %s "$data/run/pelto.log.1") == 1100000 ]] || fail "the full log did not become pelto.log.1"
    grep -q "title shown" "$data/run/pelto.log" || fail "the new log has not the launch's lines"
    ;;
  *) fail "unknown case $2" ;;
esac
echo "ok: $2"
