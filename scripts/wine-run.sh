#!/usr/bin/env bash
# Runs one Windows program under the shared Wine environment (ctest's emulator).
set -euo pipefail
# Wine starts a Linux program too, but reports 0 whatever that program
# returned: only Windows programs (files that begin with an executable's "MZ")
# are run, anything else is refused before Wine starts.
if [[ $# -eq 0 ]]; then
  echo "wine-run.sh: usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]" >&2
  exit 2
fi
if [[ ! -f "$1" || "$(head -c 2 -- "$1" | tr -d '\0')" != "MZ" ]]; then
  echo "wine-run.sh: not a Windows program: $1 (run it directly, not under Wine)" >&2
  exit 126
fi
source "$(dirname "$0")/wine-env.sh"
if [[ -z "${KORVID_WINE_UP:-}" ]]; then
  # Run on its own (ctest outside test.sh): one at a time, each with a fresh
  # display and server, since parallel callers cannot share what they start.
  mkdir -p "$KORVID_BUILD/wine"
  exec {run_lock}> "$KORVID_BUILD/wine/run.lock"
  flock "$run_lock"
  # The display, server and services outlive a killed run: they must not
  # inherit the lock, or every later run would wait for them.
  wine_env_up {run_lock}>&-
  trap wine_env_down EXIT
fi
# Tests that format local times expect a fixed zone.
export TZ="${KORVID_TEST_TZ:-Asia/Tokyo}"
# A Windows program that fails ends with its own status, nearly always below
# 129; a status above 128 is a signal that ended Wine itself (a start once
# ended after 0.1 s with no output), so that start is tried once more, saying so.
status=0
"$WINE" "$@" || status=$?
if (( status > 128 )); then
  echo "wine-run.sh: Wine ended by signal $((status - 128)) running $1; starting it again" >&2
  status=0
  "$WINE" "$@" || status=$?
fi
if (( status != 0 )); then
  echo "wine-run.sh: $1 exited with status $status" >&2
fi
exit "$status"
