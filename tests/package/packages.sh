#!/usr/bin/env bash
# The Debian packages as a player and an operator get them: built by CPack from this build tree
# into a temporary folder, unpacked with dpkg-deb into empty roots, and run from there, away from
# the checkout and with an empty home. Lintian finds no error in them.
# Usage: tests/package/packages.sh BUILD_DIR CPACK "COMPONENTS" (game and, when built, server)
# Exit 0 passed, 1 failed, 77 a tool it needs is missing (said on stdout).
set -uo pipefail
build=$(cd "$1" && pwd)
cpack=$2
components=$3
skip=77

# On stderr, so that a failure inside $(…) is still seen; its caller then exits too.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

tools=("$cpack" dpkg-deb lintian appstreamcli desktop-file-validate)
[[ $components == *server* ]] && tools+=(systemd-analyze)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "skip: $tool is missing (scripts/setup.sh installs it)"; exit $skip; }
done

tmp=$(mktemp -d)
server_pid=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# "W x H" of a PNG, from its IHDR chunk ("" when the file is no PNG).
png_size() {
  [[ $(od -An -c -N4 -j1 "$1" 2>/dev/null | tr -d ' ') == PNG* ]] || return 0
  local w h
  w=$(od -An -tu1 -N4 -j16 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  h=$(od -An -tu1 -N4 -j20 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  echo "$w x $h"
}

# One plain HTTP GET on loopback, through bash's own /dev/tcp: the body after the headers.
http_get() {
  local port=$1 path=$2
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' "$path" >&3
  timeout 10 cat <&3 | tr -d '\r'
  exec 3<&-
}

# CPack of this build tree, writing only into the temporary folder.
build_packages() {
  "$cpack" -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -5 "$tmp/cpack.log")"
}

# The one .deb of a package; its file name carries the version.
deb_of() {
  local found=("$tmp/out/$1_"*.deb)
  [[ ${#found[@]} == 1 && -f ${found[0]} ]] || fail "not one $1_*.deb in: $(ls "$tmp/out")"
  echo "${found[0]}"
}

# Depends are runtime libraries worked out from the binaries, never -dev packages.
check_depends() {
  local deb=$1 depends
  shift
  depends=$(dpkg-deb -f "$deb" Depends)
  for want in "$@"; do
    grep -q "$want" <<<"$depends" || fail "$(basename "$deb"): Depends lacks $want: $depends"
  done
  ! grep -q -- '-dev\b' <<<"$depends" || fail "$(basename "$deb"): Depends names a -dev package: $depends"
}

check_game_files() {
  local root=$1 n
  for f in usr/games/pelto usr/games/pelto-webview usr/share/pelto/res/settings.conf usr/share/applications/pelto.desktop \
      usr/share/metainfo/example.pelto.pelto.metainfo.xml usr/share/icons/hicolor/scalable/apps/pelto.svg \
      usr/share/man/man6/pelto.6.gz usr/share/doc/pelto/copyright usr/share/doc/pelto/changelog.gz; do
    [[ -s $root/$f ]] || fail "the game's package has no $f"
  done
  for n in 16 32 48 64 128 256; do
    [[ $(png_size "$root/usr/share/icons/hicolor/${n}x${n}/apps/pelto.png") == "$n x $n" ]] || fail "no ${n}x${n} PNG icon"
  done
  [[ -z $(find "$root" -name pelto-res-root) ]] || fail "the build tree's marker was packaged"
  local wall=$root/usr/share/pelto/res/houseWall
  [[ $(realpath -m "$wall/$(readlink "$wall/jquery.min.js")") == "$root/usr/share/javascript/jquery/jquery.min.js" ]] ||
    fail "the wall page does not use Debian's jQuery"
  zcat "$root/usr/share/man/man6/pelto.6.gz" | grep -q -- 'frames' || fail "the man page lacks the flags of --help"
  desktop-file-validate "$root/usr/share/applications/pelto.desktop" || fail "the desktop entry does not validate"
  grep -q '^Name\[ja\]=ペルト$' "$root/usr/share/applications/pelto.desktop" || fail "the desktop entry has no Japanese name"
  appstreamcli validate --no-net "$root/usr/share/metainfo/example.pelto.pelto.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
    fail "appstreamcli refuses the metainfo: $(cat "$tmp/appstream.log")"
}

# The unpacked game, started from another folder with an empty home: headless to its title.
check_game_runs() {
  local root=$1 version=$2 here=$tmp/elsewhere home=$tmp/home out
  mkdir -p "$here" "$home"
  out=$(cd "$here" && env -u XDG_DATA_HOME HOME="$home" "$root/usr/games/pelto" --version) || fail "--version exited $?"
  [[ $out == "pelto $version" ]] || fail "--version said \"$out\", the package is $version"
  # The menu's own command, found through PATH as a desktop finds it in /usr/games.
  local menu_command
  menu_command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/pelto.desktop")
  [[ $menu_command == pelto ]] || fail "the menu entry runs \"$menu_command\", not pelto"
  (cd "$here" && env -u XDG_DATA_HOME -u PELTO_RES_ROOT HOME="$home" SDL_AUDIODRIVER=dummy PATH="$root/usr/games:$PATH" \
    timeout 120 "$menu_command" --headless --frames 120 --screenshot title.png) >"$tmp/run.log" 2>&1 ||
    fail "the unpacked game exited $?: $(tail -5 "$tmp/run.log")"
  [[ $(png_size "$here/title.png") == "960 x 1704" ]] || fail "no title screenshot"
  (($(stat -c %s "$here/title.png") > 50000)) || fail "the title screenshot is nearly blank"
  local log=$home/.local/share/pelto/pelto.log
  [[ -f $log ]] || fail "no log in the XDG data folder under the empty home"
  grep -qF "resources: $root/usr/share/pelto/res" "$log" || fail "resources not taken from the package: $(grep resources: "$log")"
  grep -q "master data version .* imported" "$log" || fail "the bundled master data was not imported"
  grep -q "title shown" "$log" || fail "the title was not shown"
}

# A copy of the program kept apart from its resources finds them through res_root only.
check_res_root_setting() {
  local root=$1 bare=$tmp/bare home=$tmp/home2 out
  mkdir -p "$bare/bin" "$home"
  cp "$root/usr/games/pelto" "$bare/bin/"
  out=$(cd "$tmp" && env -u PELTO_RES_ROOT HOME="$home" SDL_AUDIODRIVER=dummy "$bare/bin/pelto" --headless 2>&1)
  [[ $? == 1 ]] || fail "a program without resources did not exit 1"
  grep -q "resources are not found" <<<"$out" || fail "a program without resources did not say so: $out"
  out=$(cd "$tmp" && HOME="$home" PELTO_RES_ROOT="$root/usr/share/pelto" SDL_AUDIODRIVER=dummy \
    timeout 120 "$bare/bin/pelto" --headless 2>&1) || fail "PELTO_RES_ROOT run exited $?"
  grep -q "title shown" <<<"$out" || fail "PELTO_RES_ROOT did not bring the title"
  # A build tree's marker beside the program names the folder, as build/pelto-res-root does.
  echo "$root/usr/share/pelto" >"$bare/bin/pelto-res-root"
  out=$(cd "$tmp" && env -u PELTO_RES_ROOT HOME="$home" SDL_AUDIODRIVER=dummy timeout 120 "$bare/bin/pelto" --headless 2>&1) ||
    fail "the run beside a marker exited $?"
  grep -qF "resources: $root/usr/share/pelto/res" <<<"$out" || fail "the marker was not followed: $(grep resources: <<<"$out")"
}

# dpkg installs the game into an empty root of its own and removes it again without a trace
# (the player's data lives in the home folder, which no package touches). The game's package has
# no maintainer scripts, so nothing of it runs on this machine.
check_install_remove() {
  local deb=$1 root=$tmp/dpkgroot left
  [[ -z $(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$') ]] || fail "the game's package has maintainer scripts"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  touch "$root/var/lib/dpkg/status"
  dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i: $(tail -3 "$tmp/dpkg.log")"
  [[ -x $root/usr/games/pelto && -s $root/usr/share/pelto/res/settings.conf ]] || fail "dpkg -i installed no game"
  dpkg --root="$root" --force-depends --force-not-root -r pelto >>"$tmp/dpkg.log" 2>&1 || fail "dpkg -r: $(tail -3 "$tmp/dpkg.log")"
  left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" -not -path "$root/var/lib/dpkg*")
  [[ -z $left ]] || fail "dpkg -r left: $(head -5 <<<"$left")"
}

# The unpacked server answers /healthz on loopback.
check_server_runs() {
  local root=$1 version=$2 out port
  out=$("$root/usr/bin/pelto-server" --version) || fail "pelto-server --version exited $?"
  [[ $out == "pelto-server $version" ]] || fail "pelto-server --version said \"$out\", the package is $version"
  "$root/usr/bin/pelto-server" --listen 127.0.0.1:0 --content "$root/usr/share/pelto-server/assets" \
    --store "sqlite:$tmp/rankings.db" >"$tmp/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/^pelto-server: listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$tmp/server.log")
    [[ -n $port ]] && break
    kill -0 "$server_pid" 2>/dev/null || fail "the unpacked server ended: $(cat "$tmp/server.log")"
    sleep 0.1
  done
  [[ -n $port ]] || fail "the unpacked server never listened"
  out=$(http_get "$port" /healthz) || fail "/healthz did not answer"
  [[ $out == "HTTP/1."?" 200 "* && $out == *'"status":"ok"'* ]] || fail "/healthz said $out"
}

check_server_files() {
  local root=$1
  for f in usr/bin/pelto-server lib/systemd/system/pelto-server.service etc/pelto-server/pelto-server.conf \
      usr/lib/sysusers.d/pelto-server.conf usr/share/pelto-server/assets/prd/resource/game-master.json.encrypted \
      usr/share/man/man8/pelto-server.8.gz usr/share/doc/pelto-server/copyright; do
    [[ -s $root/$f ]] || fail "the server's package has no $f"
  done
  grep -q '^ProtectSystem=strict$' "$root/lib/systemd/system/pelto-server.service" || fail "the unit is not ProtectSystem=strict"
  # systemd's own measure of what the unit leaves open: "OK" ends at 2.0 of 10.
  systemd-analyze security --offline=true --root="$root" --threshold=20 pelto-server.service >"$tmp/security.log" 2>&1 ||
    fail "the unit is exposed: $(tail -1 "$tmp/security.log")"
  dpkg-deb --ctrl-tarfile "$2" | tar -xO ./conffiles | grep -qx /etc/pelto-server/pelto-server.conf ||
    fail "the config file is not a conffile"
  dpkg-deb -f "$2" Recommends | grep -q redis-server || fail "the server does not recommend redis-server"
}

build_packages
game_deb=$(deb_of pelto) || exit 1
version=$(dpkg-deb -f "$game_deb" Version)
[[ $(basename "$game_deb") == pelto_${version}_*.deb ]] || fail "the game's file name lacks its version"
debs=("$game_deb")
dpkg-deb -x "${debs[0]}" "$tmp/root" || fail "dpkg-deb -x failed"
check_depends "${debs[0]}" libsdl2 libsqlcipher libchipmunk fonts-ipafont-gothic
check_game_files "$tmp/root"
check_game_runs "$tmp/root" "$version"
check_res_root_setting "$tmp/root"
check_install_remove "${debs[0]}"
if [[ $components == *server* ]]; then
  sdeb=$(deb_of pelto-server) || exit 1
  [[ $(dpkg-deb -f "$sdeb" Version) == "$version" ]] || fail "the two packages' versions differ"
  debs+=("$sdeb")
  dpkg-deb -x "$sdeb" "$tmp/sroot" || fail "dpkg-deb -x failed"
  check_depends "$sdeb" libhiredis
  check_server_files "$tmp/sroot" "$sdeb"
  check_server_runs "$tmp/sroot" "$version"
fi
lintian --fail-on error --no-tag-display-limit "${debs[@]}" >"$tmp/lintian.log" 2>&1 ||
  fail "lintian: $(grep '^E:' "$tmp/lintian.log" || tail -5 "$tmp/lintian.log")"
echo "ok: $(basename -a "${debs[@]}" | tr '\n' ' ')built, unpacked and run; lintian $(grep -c '^W:' "$tmp/lintian.log") warnings, no error"
