#!/usr/bin/env bash
# "./run.sh installer" and "./run.sh updater": the two Mac programs on
# demonstrations made in build/mac/demo.
#   installer  VeltoInstaller on a pack that packgen makes, with a Mac edition
#              of Korvid beside it to offer.
#   updater    VeltoBrowserUpdater started as the Mac edition of Korvid starts
#              it ("status=2 r=demo lang=en"; further arguments replace these),
#              against an update server on 127.0.0.1 that serves Korvid
#              version 2 (a bundle with a framework and its links) and stops
#              by itself; the updater replaces version 1 and starts it again.
# With a display the program waits for the user. Without one (a virtual
# display) a script walks it to its end: the wizard with its defaults, which
# installs into ~/soundroot/VeltoDemoPack; the updater accepting the licence.
# The last page is photographed to build/screenshots/<program>.png.
# Usage: scripts/run-mac.sh installer|updater [ARGUMENT...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
what="$1"
shift
mac="$KORVID_BUILD/mac"
demo="$mac/demo/$what"
shots="$KORVID_BUILD/screenshots"
virtual=0
[[ -z "${DISPLAY:-}" ]] && virtual=1
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
}
trap cleanup EXIT
fail() {
  echo "run: $*" >&2
  exit 1
}
start_virtual_display() {
  mkdir -p "$KORVID_BUILD/wine" "$shots"
  wine_env_display
  pids+=("$KORVID_XVFB_PID")
}
# An executable that stands for the Mac edition of Korvid: it notes each start.
write_korvid() { # BUNDLE VERSION
  mkdir -p "$1/Contents/MacOS"
  printf '#!/bin/sh\necho "Korvid (demonstration) version %s started" >> "%s/korvid-started.txt"\n' "$2" "$demo" \
    > "$1/Contents/MacOS/Korvid"
  chmod 755 "$1/Contents/MacOS/Korvid"
  printf '<plist><dict><key>CFBundleVersion</key><string>%s</string></dict></plist>\n' "$2" > "$1/Contents/Info.plist"
}

run_installer() {
  "$ROOT/scripts/build.sh" mac VeltoInstaller packgen_tool
  # The installer reads ifc.dat two folders above its bundle.
  local pack="$demo/pack"
  rm -rf "$demo"
  mkdir -p "$pack/Installer"
  "$mac/tools/packgen/packgen" "$ROOT/Installer/demo/pack.txt" "$pack" > /dev/null
  cp -a "$mac/VeltoInstaller.app" "$pack/Installer/"
  write_korvid "$pack/Installer/Korvid/Korvid.app" 1
  local app="$pack/Installer/VeltoInstaller.app/VeltoInstaller"
  if ((!virtual)); then
    "$app" "$@"
    return
  fi
  start_virtual_display
  local destination="$HOME/soundroot/VeltoDemoPack" script="$demo/walk.script" transcript="$demo/walk.transcript"
  {
    echo "click next"          # language: English
    echo "click next"          # welcome
    echo "click radioGroup 0"  # licence accepted
    echo "click next"
    echo "click next"          # formats: all
    # The main program is offered unless its documents exist; it goes to the
    # demonstration folder, not /Applications, and no desktop alias is made.
    if [[ ! -d "$HOME/Music/teskano/Korvid" ]]; then
      echo "type dirEdit2 $demo/Applications/QuindLane/Korvid"
      echo "click aliasCheck"
    fi
    echo "click next"          # destinations: the defaults
    if [[ -n "$(find "$destination" -type f -print -quit 2> /dev/null)" ]]; then
      echo "overwrite yesToAllButton"  # files of an earlier run
    fi
    echo "run"
    echo "shot installer"
    echo "click next"          # Finish (the script notes what it would open)
  } > "$script"
  "$app" -GSX11HandlesWindowDecorations NO --script "$script" --transcript "$transcript" --shots "$shots" "$@" \
    > "$demo/app.log" 2>&1 || fail "the installer ended with an error (see $demo/app.log)"
  grep -q '^page Completion' "$transcript" && [[ "$(tail -n 1 "$transcript")" == terminate ]] \
    || fail "the wizard did not reach its end (see $transcript)"
  sed -n '/^page Completion/,$p' "$transcript" | grep -m 1 'label1:' | sed 's/^ *label1: /run: /'
  echo "run: the pack was installed into $destination"
  echo "run: screenshot saved to $shots/installer.png"
}

run_updater() {
  "$ROOT/scripts/build.sh" mac VeltoBrowserUpdater
  local apps="$demo/Applications" new="$demo/new" e2e="$ROOT/VeltoBrowserUpdater/tests/e2e"
  local fw="Korvid.app/Contents/Frameworks/Sound.framework"
  rm -rf "$demo"
  mkdir -p "$apps" "$new/Korvid.app" "$shots"
  cp -a "$mac/VeltoBrowserUpdater.app" "$apps/"
  write_korvid "$apps/Korvid.app" 1
  write_korvid "$new/Korvid.app" 2
  printf 'sound library 2\n' > "$new/Sound"
  head -c 2000000 /dev/urandom > "$new/data.bin"
  python3 "$e2e/make_archive.py" "$demo/update.zip" \
    "Korvid.app/Contents/MacOS/Korvid=$new/Korvid.app/Contents/MacOS/Korvid" \
    "Korvid.app/Contents/Info.plist=$new/Korvid.app/Contents/Info.plist" \
    "Korvid.app/Contents/Resources/data.bin=$new/data.bin" \
    "$fw/Versions/A/Sound=$new/Sound" "$fw/Versions/Current->A" "$fw/Sound->Versions/Current/Sound"
  printf 'Demonstration licence of the KORVID update.\r\nソフトウェア使用許諾契約（デモ）\r\n' \
    | iconv -f UTF-8 -t SHIFT_JIS > "$demo/licence.txt"
  python3 "$e2e/update_server.py" --archive "$demo/update.zip" --licence "$demo/licence.txt" --code demo \
    --port-file "$demo/port" --log "$demo/server.log" --lifetime 300 --pace 0.05 &
  pids+=($!)
  local i
  for i in $(seq 1 100); do [[ -s "$demo/port" ]] && break; sleep 0.05; done
  [[ -s "$demo/port" ]] || fail "the update server did not start"
  local arguments=(status=2 r=demo lang=en "$@"
    -UpdateExecuteURL "http://127.0.0.1/korvid/autoupdate/execute"
    -UpdateAgreedURL "http://127.0.0.1/korvid/autoupdate/agreed" -UpdateHTTPPort "$(cat "$demo/port")")
  local updater="$apps/VeltoBrowserUpdater.app/VeltoBrowserUpdater"
  if ((!virtual)); then
    "$updater" "${arguments[@]}"
    return
  fi
  start_virtual_display
  printf 'licence accept 2500\nshot %s\n' "$shots/updater.png" > "$demo/answers"
  timeout -s KILL 120 "$updater" -GSX11HandlesWindowDecorations NO --script "$demo/answers" "${arguments[@]}" \
    > "$demo/updater.out" 2> "$demo/updater.err" || fail "the updater ended with an error (see $demo/updater.err)"
  sed 's/^/run: /' "$demo/updater.out"
  grep -q '^outcome: updated' "$demo/updater.out" || fail "the update did not succeed"
  for i in $(seq 1 100); do [[ -s "$demo/korvid-started.txt" ]] && break; sleep 0.05; done
  grep -q 'version 2 started' "$demo/korvid-started.txt" 2> /dev/null || fail "Korvid version 2 was not started"
  echo "run: $(cat "$demo/korvid-started.txt")"
  echo "run: screenshot saved to $shots/updater.png"
}

case "$what" in
  installer) run_installer "$@" ;;
  updater) run_updater "$@" ;;
  *) fail "usage: scripts/run-mac.sh installer|updater [ARGUMENT...]" ;;
esac
