#!/usr/bin/env bash
# Folder tree benchmark under Wine and Xvfb: paint of 20 000 expanded folders
# beside a 200-folder tree, with and without counts, 1 000 Down keys, and a
# paint of 50 rows whose icon files are missing.
# Usage: bench/ui/tree.sh (after scripts/build.sh win64 tree_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
"$ROOT/scripts/wine-run.sh" "$KORVID_BUILD/win64/bench/ui/tree_bench.exe" | tr -d '\r'
