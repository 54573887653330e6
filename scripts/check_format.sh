#!/usr/bin/env bash
# Checks that the C++ lines changed on this branch follow .clang-format. Only changed lines are
# looked at (git clang-format): the tree is not reformatted as a whole. The base is the merge base
# with origin/main (or main); on main itself, or with neither, the last commit.
#   scripts/check_format.sh [--fix] [BASE]      --fix formats those lines in the working tree
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
base=${1:-}
exts=c,cc,cpp,h,hpp

findBase() {
  local head ref mb
  head=$(git rev-parse HEAD)
  for ref in origin/main main; do
    git rev-parse -q --verify "$ref^{commit}" >/dev/null || continue
    mb=$(git merge-base HEAD "$ref") || continue
    if [ "$mb" != "$head" ]; then echo "$mb"; return; fi
    break
  done
  git rev-parse -q --verify HEAD~1 || true
}

[ -n "$base" ] || base=$(findBase)
if [ -z "$base" ]; then
  echo "format: no earlier commit to compare with; nothing to check"
  exit 0
fi
if [ $fix -eq 1 ]; then
  git clang-format --force --extensions "$exts" "$base"
  exit 0
fi
out=$(git clang-format --diff --extensions "$exts" "$base")
if grep -q '^diff ' <<<"$out"; then
  printf '%s\n' "$out"
  echo "format: the lines above differ from .clang-format (scripts/check_format.sh --fix formats them)"
  exit 1
fi
echo "format: changed lines since $(git rev-parse --short "$base") follow .clang-format"
