#!/usr/bin/env bash
# Sets up what is missing, builds and starts a program:
#   ./run.sh            Korvid under Wine
#   ./run.sh installer  VeltoInstaller (GNUstep)
#   ./run.sh updater    VeltoBrowserUpdater (GNUstep)
# With no $DISPLAY the program runs on a virtual display: a screenshot is
# saved, its path printed, and the program is closed again.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
what="${1:-korvid}"
[[ $# -gt 0 ]] && shift
"$ROOT/scripts/setup.sh"
export CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)"
source "$ROOT/scripts/wine-env.sh"
virtual=0
[[ -z "${DISPLAY:-}" ]] && virtual=1
shots="$ROOT/build/screenshots"

# Waits for a top-level window whose name contains $1, then screenshots the display.
screenshot_when_shown() {
  local title="$1" png="$shots/$2.png" i
  mkdir -p "$shots"
  for i in $(seq 1 300); do
    if xwininfo -root -tree 2> /dev/null | grep -q "\"[^\"]*$title[^\"]*\""; then
      sleep 2 # let it paint
      import -window root "$png"
      echo "run: screenshot saved to $png"
      return 0
    fi
    sleep 0.1
  done
  echo "run: no window \"$title\" appeared" >&2
  return 1
}

case "$what" in
  korvid)
    "$ROOT/scripts/build.sh" win64 Korvid
    exe="$ROOT/build/win64/app/Korvid.exe"
    wine_env_up
    trap wine_env_down EXIT
    if ((virtual)); then
      # Wine's virtual desktop draws window frames, the better picture.
      "$WINE" explorer /desktop=Korvid,1280x800 "$exe" "$@" &
      pid=$!
      screenshot_when_shown "KORVID" korvid
      /usr/lib/wine/wineserver -k
      wait "$pid" || true
    else
      "$WINE" "$exe" "$@"
    fi
    ;;
  installer | updater)
    "$ROOT/scripts/run-mac.sh" "$what" "$@"
    ;;
  *)
    echo "usage: ./run.sh [korvid|installer|updater]" >&2
    exit 2
    ;;
esac
