#!/usr/bin/env bash
# One drag-over decision of the main window's drop target under Wine, beside
# its goal (< 1 ms).
# Usage: bench/app/drop.sh (after scripts/build.sh win64 drop_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
build="${KORVID_BUILD:-$ROOT/build}/win64"
"$ROOT/scripts/wine-run.sh" "$build/bench/app/drop_bench.exe" | tr -d '\r'
