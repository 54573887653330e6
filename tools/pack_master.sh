#!/usr/bin/env bash
# Packs assets/master (+ assets/stages) into res/assets/{prd,dev}/resource; see docs/master-data.md.
exec python3 "$(cd "$(dirname "$0")" && pwd)/master/pack_master.py" "$@"
