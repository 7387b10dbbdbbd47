#!/usr/bin/env bash
# When a Wine server already runs for the prefix (a program started from the
# same build folder), bringing the environment up fails with status 2 and says
# why, and the running server is left alone.
set -u
work="$(mktemp -d)"
export WINEPREFIX="$work/prefix"
mkdir -p "$WINEPREFIX" "$work/build/wine"
# Marked as made, so that no prefix is created for the test.
touch "$WINEPREFIX/$(source "$(dirname "$0")/../wine-env.sh" && echo "$KORVID_PREFIX_MARK")"
trap 'WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2> /dev/null; rm -rf "$work"' EXIT
/usr/lib/wine/wineserver -p 30

output="$(
  exec 2>&1
  unset KORVID_WINE_UP
  export KORVID_BUILD="$work/build" DISPLAY="${DISPLAY:-:0}"
  set -e
  source "$(dirname "$0")/../wine-env.sh"
  wine_env_up
  echo "came back"
)"
status=$?
failures=0
if [[ $status -ne 2 ]]; then
  echo "FAIL: wine_env_up exited $status, expected 2"
  failures=$((failures + 1))
fi
if [[ "$output" != *"a Wine server already runs for $WINEPREFIX"* || "$output" == *"came back"* ]]; then
  echo "FAIL: output was: $output"
  failures=$((failures + 1))
fi
# The server that was there still runs: a second persistent start is refused.
if /usr/lib/wine/wineserver -p 1; then
  echo "FAIL: the running Wine server was ended"
  failures=$((failures + 1))
fi
echo "wine-env-busy-prefix: $failures failures"
[[ $failures -eq 0 ]]
