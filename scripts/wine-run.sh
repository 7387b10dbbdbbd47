#!/usr/bin/env bash
# Runs one Windows program under the shared Wine environment (ctest's emulator).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
if [[ -z "${KORVID_WINE_UP:-}" ]]; then
  # Run on its own (ctest outside test.sh): one at a time, each with a fresh
  # display and server, since parallel callers cannot share what they start.
  mkdir -p "$KORVID_BUILD/wine"
  exec {run_lock}> "$KORVID_BUILD/wine/run.lock"
  flock "$run_lock"
  wine_env_up
  trap wine_env_down EXIT
fi
# Tests that format local times expect a fixed zone.
export TZ="${KORVID_TEST_TZ:-Asia/Tokyo}"
"$WINE" "$@"
