#!/usr/bin/env bash
# The layer check on the real tree, then on copies of it with one wrong include each: every copy
# must fail, naming the file and the rule.
set -euo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
check="$src/scripts/check_layers.py"
out="$(python3 "$check" "$src")" || { echo "$out"; echo "fail: the tree breaks the layer order"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$src/Classes" "$src/engine" "$src/host" "$work/"
# file to edit | include added | words the report must hold
cases=(
  'Classes/data/StringUtil.cpp|screens/TitleScene.h|data may include only engine, host, data (not screens)'
  'Classes/gameplay/Arrow.cpp|screens/ClearScreen.h|gameplay may include only engine, host, data, native, state, ui, gameplay (not screens)'
  'Classes/state/GameManager.cpp|ui/PopupBase.h|(not ui)'
  'Classes/ui/PopupBase.cpp|core/Log.h|an engine header is written "engine/core/Log.h"'
  'Classes/data/DataCenter.cpp|HostBridge.h|data lies below the host bridges'
  'Classes/native/AdNativeBridge.cpp|../screens/TitleScene.h|reaches out of its folder'
  'Classes/screens/TitleScene.cpp|screens/NoSuchScene.h|names no file'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file inc words <<<"$c"
  cp "$src/$file" "$work/$file.orig"
  echo "#include \"$inc\"" >>"$work/$file"
  if report="$(python3 "$check" "$work")"; then
    echo "fail: $file including $inc passed the check"; exit 1
  fi
  grep -qF "$file:" <<<"$report" || { echo "$report"; echo "fail: the report does not name $file"; exit 1; }
  grep -qF "$words" <<<"$report" || { echo "$report"; echo "fail: the report for $inc does not say: $words"; exit 1; }
  mv "$work/$file.orig" "$work/$file"
done
echo "ok: the tree keeps the layer order and each of ${#cases[@]} wrong includes is caught"
