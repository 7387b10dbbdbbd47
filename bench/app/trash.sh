#!/usr/bin/env bash
# The trash and bookmark commands at size, each figure beside its goal:
# trash and restore 1 000 files (goal < 5 s each), empty a trash of 10 000
# sounds (goal < 5 s), bookmark 1 000 items into a folder of 100 000 members
# (goal < 1 s), one drop decision (goal < 1 ms).
# Usage: bench/app/trash.sh (after scripts/build.sh win64 trash_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
bench="$KORVID_BUILD/win64/bench/app/trash_bench.exe"
mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/trash-bench.XXXXXX")"
cleanup() {
  wine_env_down
  rm -rf "$work"
}
trap cleanup EXIT
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }

wine_env_up
# Inside Wine's own desktop, as on a desktop with a window manager: on the
# bare test display Wine waits 2 s for a window manager at every hide of a
# top-level window (the message panel, the mover dialog), which no user sees.
"$WINE" explorer /desktop=trash-bench,1024x768 "$bench" "$(winpath "$work")" | tr -d '\r'
