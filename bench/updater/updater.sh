#!/usr/bin/env bash
# Builds and runs the updater's benchmark; it prints each ratio beside its goal.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
"$ROOT/scripts/build.sh" mac updater_bench > /dev/null
exec "${KORVID_BUILD:-$ROOT/build}/mac/bench/updater/updater_bench" "$@"
