#!/usr/bin/env bash
# The real VeltoInstaller.app under Xvfb, driven by scripts through every page:
# an English install over existing files and a Japanese run cancelled while
# installing. Screenshots go to build/screenshots/installer-*.png.
#   wizard_e2e.sh APP_BUNDLE PACKGEN SCREENSHOT_FOLDER
set -euo pipefail
app="$1" packgen="$2" shots="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d /tmp/installer-e2e-XXXXXX)"
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  for f in "$work"/*.transcript "$work/app.log"; do
    [[ -f "$f" ]] && { echo "--- $(basename "$f")"; tail -n 40 "$f"; }
  done
  echo "FAIL: $*"
  exit 1
}

n=120
while [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$n"
for _ in $(seq 1 100); do [[ -e "/tmp/.X11-unix/X$n" ]] && break; sleep 0.05; done
mkdir -p "$shots"

# The pack, with the app bundle two levels below it and the main program beside the bundle.
pack="$work/pack"
"$packgen" "$here/pack.txt" "$pack" --expected "$work/expected" > /dev/null
mkdir -p "$pack/Installer/Korvid/Korvid.app/Contents/MacOS"
cp -a "$app" "$pack/Installer/"
echo "new program" > "$pack/Installer/Korvid/Korvid.app/Contents/MacOS/Korvid"

# A fake home; the destination already holds some files and a Korvid.app with its database.
export HOME="$work/home"
mkdir -p "$HOME/Music" "$HOME/Desktop"
dest="$work/dest/soundroot/E2EPack"
mkdir -p "$dest/WAV" "$dest/AIFF"
echo old > "$dest/WAV/loop0000.bin"
echo old > "$dest/AIFF/pad0001.bin"
apps="$work/Applications/QuindLane/Korvid"
mkdir -p "$apps/Korvid.app/Contents/MacOS"
echo "old program" > "$apps/Korvid.app/Contents/MacOS/Korvid"
echo "old database" > "$apps/.Korvid.db"

run_script() { # bundle script transcript
  "$1/VeltoInstaller" -GSX11HandlesWindowDecorations NO --script "$2" --transcript "$3" --shots "$shots" \
    --var "WORK=$work" --var "PACK=$pack" --var "HOME=$HOME" > "$work/app.log" 2>&1 || {
    fail "$(basename "$2") did not run through"
  }
}

echo "run 1: English, Yes to All"
run_script "$pack/Installer/VeltoInstaller.app" "$here/walk_en.script" "$work/en.transcript"
diff -r "$work/expected" "$dest" || fail "installed files differ from the manifest"
grep -q '^panel "Confirm File Replace"' "$work/en.transcript" || fail "no overwrite panel"
[[ $(grep -c '^panel "' "$work/en.transcript") == 1 ]] || fail "Yes to All asked again"
grep -q '^query "KORVID has already been installed.\\nOverwrite?" -> yes' "$work/en.transcript" || fail "no overwrite question for Korvid.app"
grep -q '^open url "http://www.quindlane.net/"' "$work/en.transcript" || fail "store home page not opened"
grep -qx 'open file "${WORK}/dest/soundroot/E2EPack"' "$work/en.transcript" || fail "pack folder not opened"
[[ "$(tail -n 1 "$work/en.transcript")" == terminate ]] || fail "Finish did not quit"
[[ "$(cat "$apps/Korvid.app/Contents/MacOS/Korvid")" == "new program" ]] || fail "main program not replaced"
[[ ! -e "$apps/.Korvid.db" ]] && [[ "$(cat "$apps"/Korvid_bu*.db)" == "old database" ]] || fail "database not backed up"
[[ "$(readlink "$HOME/Desktop/Korvid")" == "$apps/Korvid.app" ]] || fail "no desktop alias"
grep -q "Path=\"$dest\"" "$HOME/Music/teskano/Korvid/Common.xml" || fail "Common.xml does not register the pack"
[[ -z "$(find "$work/dest" -name '*.part')" ]] || fail "temporary files left"

echo "run 2: Japanese via the data location, cancelled from the overwrite panel"
mkdir -p "$work/elsewhere/Installer" "$work/dest2/soundroot/E2EPack/AIFF"
echo old > "$work/dest2/soundroot/E2EPack/AIFF/pad0001.bin"
cp -a "$app" "$work/elsewhere/Installer/"
run_script "$work/elsewhere/Installer/VeltoInstaller.app" "$here/cancel_jp.script" "$work/jp.transcript"
grep -q '^page DataLocation' "$work/jp.transcript" || fail "no data-location page"
grep -q 'label1: "『E2E Pack』のインストールを中断しました。" heading' "$work/jp.transcript" || fail "no abort page"
grep -q '^error' "$work/jp.transcript" && fail "a cancelled run showed an error"
[[ -z "$(find "$work/dest2" -name '*.part')" ]] || fail "temporary files left"
grep -q '^query "インストールを中止してよろしいですか？" -> yes' "$work/jp.transcript" || fail "the panel's Cancel asked nothing"
[[ "$(cat "$work/dest2/soundroot/E2EPack/AIFF/pad0001.bin")" == old ]] || fail "the questioned file was replaced"
(cd "$work/dest2/soundroot/E2EPack" && find . -type f ! -path ./AIFF/pad0001.bin) | while read -r f; do
  cmp -s "$work/expected/$f" "$work/dest2/soundroot/E2EPack/$f" || fail "partial file $f"
done
installed=$(find "$work/dest2" -type f | wc -l)
total=$(find "$work/expected" -type f | wc -l)
(( installed < total )) || fail "the cancel came too late to stop the run ($installed of $total files)"
echo "screenshots: $(ls "$shots"/installer-*.png | wc -l) in $shots"
echo PASS
