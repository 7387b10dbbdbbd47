#!/usr/bin/env bash
# Start-up benchmark under Wine and Xvfb: Korvid's start to its painted frame
# (empty library, from a fresh folder) beside a minimal Win32 window program,
# its exit after command 40021, and the idle tick of each hidden-window timer.
# Usage: bench/app/startup.sh [ROUNDS]
# (after scripts/build.sh win64 Korvid KorvidUpdater startup_bench minimal_window timer_tick_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
build="$KORVID_BUILD/win64"
mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/startup-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$build/app/Korvid.exe" "$build/tools/kdrive/KorvidUpdater.exe" "$work/"
cp "$build/bench/app/minimal_window.exe" "$work/"
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
"$ROOT/scripts/wine-run.sh" "$build/bench/app/startup_bench.exe" "$(winpath "$work/Korvid.exe")" \
  "$(winpath "$work/minimal_window.exe")" "${1:-5}" | tr -d '\r'
"$ROOT/scripts/wine-run.sh" "$build/bench/app/timer_tick_bench.exe" | tr -d '\r'
