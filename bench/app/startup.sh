#!/usr/bin/env bash
# Start-up benchmark under Wine and Xvfb: the real program with a generated
# library of ITEMS sounds in 100 and in 2 000 folders, time to the content
# shown and peak working set; then the settings file's load and save and the
# conversion of a 50 000-row previous-version database.
# Usage: bench/app/startup.sh ITEMS (after scripts/build.sh win64 startup_bench load_bench Korvid)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
items="${1:?usage: startup.sh ITEMS}"
source "$ROOT/scripts/wine-env.sh"
exe="Z:$KORVID_BUILD/win64/app/Korvid.exe"
for folders in 100 2000; do
  "$ROOT/scripts/wine-run.sh" "$KORVID_BUILD/win64/bench/app/startup_bench.exe" "$exe" "$items" "$folders" | tr -d '\r'
done
"$ROOT/scripts/wine-run.sh" "$KORVID_BUILD/win64/bench/app/load_bench.exe" | tr -d '\r'
