#!/usr/bin/env bash
# Rebuilds everything in res/ from assets/: pictures, sounds, layouts, then the master data (which
# embeds pictures and stages). Outputs are committed; building the game never needs this.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build_art.sh"
bash "$here/tools/build_sounds.sh"
python3 "$here/tools/layouts/build_layouts.py"
bash "$here/tools/build_wall_page.sh"
bash "$here/tools/pack_master.sh"
