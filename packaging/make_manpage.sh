#!/usr/bin/env bash
# Writes a program's man page, gzipped, from its own --help and --version (help2man).
# Usage: packaging/make_manpage.sh PROGRAM SECTION "ONE-LINE NAME" INCLUDE-FILE|"" OUT.gz
set -euo pipefail
program=$1 section=$2 name=$3 include=$4 out=$5
command -v help2man >/dev/null || { echo "make_manpage: help2man missing" >&2; exit 1; }
extra=()
[[ -n $include ]] && extra=(--include "$include")
tmp=$out.tmp$$
trap 'rm -f "$tmp"' EXIT
# The page is dated by SOURCE_DATE_EPOCH when set (the release day); gzip -n stores no time.
help2man --no-info --section "$section" --name "$name" \
  "${extra[@]}" "$program" >"$tmp"
gzip -9n <"$tmp" >"$out"
