#!/usr/bin/env bash
# The real program against hostile asset servers, headless: each run must reach the title and say
# in one log line what it refused. Usage: hostile_downloads.sh PELTO CASE
set -uo pipefail
pelto=$1
here=$(cd "$(dirname "$0")/../.." && pwd)
data=$(mktemp -d)
server=
trap '[[ -n $server ]] && kill "$server" 2>/dev/null; rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
bundle=$here/res/assets/prd/resource
# The bundled master document as plain text, and back (the scrambling key of res/settings.conf).
scramble() { perl -0777 -pe '$_ ^= chr(0x5A) x length'; }
folder=$data/assets/prd/resource
mkdir -p "$folder"

# A served folder with a newer version than the bundle, and the given master document.
serve_master() {
  sed 's/"key_1":[0-9]*}/"key_1":999}/' "$bundle/version-master.json" >"$folder/version-master.json"
  scramble >"$folder/game-master.json.encrypted"
}
run() { timeout 120 "$pelto" --headless --data-dir "$data/home" "$@" 2>&1; }
served_has() { [[ $(scramble <"$folder/game-master.json.encrypted" | grep -cF "$1") -gt 0 ]] || fail "the served document lacks $1"; }
reaches_title() { grep -q "title shown" <<<"$1" || fail "$2: the title was never shown"; }

# Every case starts from a data folder that imported the bundle, so there is data to keep.
out=$(run) || fail "the first launch exited $?"
grep -q "master data version .* imported" <<<"$out" || fail "the first launch did not import"

case $2 in
  master-out-of-range)
    scramble <"$bundle/game-master.json.encrypted" | sed '0,/"key_2":40}/s//"key_2":1e999}/' | serve_master
    served_has '"key_2":1e999}'
    out=$(run --asset-url "file://$data/assets/") || fail "exited $? on a 1e999 value"
    grep -qF "master document: not JSON (a number is out of range); nothing imported" <<<"$out" || fail "no refusal line"
    grep -q "master data not imported" <<<"$out" || fail "imported a document with 1e999"
    reaches_title "$out" "1e999"
    ;;
  huge-gacha-weight)
    scramble <"$bundle/game-master.json.encrypted" | sed '0,/"key_2":40}/s//"key_2":1500000000}/' | serve_master
    served_has '"key_2":1500000000}'
    out=$(run --asset-url "file://$data/assets/") || fail "exited $? on a weight of 1500000000"
    grep -q "master data version 999 imported" <<<"$out" || fail "the document with a large weight was not imported"
    reaches_title "$out" "weight 1500000000"
    ;;
  dangling-reference)
    # Gacha row 2 draws character 99, which the document does not have: the whole document is
    # refused with the row named, and the tables and version of the first launch stay.
    scramble <"$bundle/game-master.json.encrypted" | sed 's/{"key_0":2,"key_1":4,"key_2":30}/{"key_0":2,"key_1":99,"key_2":30}/' | serve_master
    served_has '{"key_0":2,"key_1":99,"key_2":30}'
    out=$(run --asset-url "file://$data/assets/") || fail "exited $? on a dangling reference"
    grep -qF 'master document: "gacha" row id 2: characterId 99 is no "character" row; nothing imported' <<<"$out" ||
      fail "no line naming the row"
    grep -q "master data not imported; keeping version [0-9]* and the stored tables" <<<"$out" || fail "the document was imported"
    reaches_title "$out" "dangling reference"
    command -v sqlcipher >/dev/null || fail "the sqlcipher tool is missing (deps/debian-packages.txt)"
    key=$(sed -n 's/^db_passphrase *= *//p' "$here/res/settings.conf")
    stored=$(printf "PRAGMA key = '%s';\nSELECT 'G:' || characterId FROM gacha WHERE id = 2;\n" "$key" |
      sqlcipher -batch -noheader "$data/home/pelto.db" 2>&1 | sed -n 's/^G://p')
    [[ $stored == 4 ]] || fail "the stored gacha row 2 draws '$stored', not 4"
    ;;
  endless-download)
    sed 's/"key_1":[0-9]*}/"key_1":999}/' "$bundle/version-master.json" >"$folder/version-master.json"
    ln -s /dev/zero "$folder/game-master.json.encrypted"
    out=$(run --asset-url "file://$data/assets/") || fail "exited $? on an endless body"
    grep -q "master document: the body is longer than [0-9]* bytes" <<<"$out" || fail "no cap line"
    reaches_title "$out" "endless body"
    ;;
  silent-server)
    # Accepts connections (the kernel's backlog does) and never answers.
    perl -MIO::Socket::INET -e '$s = IO::Socket::INET->new(Listen => 16, LocalAddr => "127.0.0.1", LocalPort => 0) or die;
      open(my $f, ">", $ARGV[0]) or die; print $f $s->sockport; close $f; sleep 120' "$data/port" &
    server=$!
    for _ in $(seq 50); do [[ -s $data/port ]] && break; sleep 0.1; done
    start=$(date +%s)
    out=$(run --asset-url "http://127.0.0.1:$(cat "$data/port")/") || fail "exited $? on a silent server"
    took=$(( $(date +%s) - start ))
    (( took <= 25 )) || fail "the loading screen waited ${took}s"
    grep -q "getData version master is failed" <<<"$out" || fail "no failure line"
    reaches_title "$out" "silent server"
    ;;
  *) fail "unknown case $2" ;;
esac
echo "ok: $2"
