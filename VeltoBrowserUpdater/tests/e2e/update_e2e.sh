#!/usr/bin/env bash
# The updater end to end: the real application under Xvfb, started with
# "status=2 r=abc lang=en" against a local update server; the licence is
# accepted by script; a fake Korvid.app runs until this test ends it. The
# folder must then hold the archive's files, no backup or temporary item, and
# the relaunched Korvid must have written its marker.
# Usage: update_e2e.sh UPDATER.app SCREENSHOT-FOLDER WORK-FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
updater_bundle="$1"; shots="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work" "$shots"
apps="$work/Applications"
mkdir -p "$apps"
pids=()
cleanup() {
  # KILL: an application stuck in a modal panel does not end on TERM.
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
wait_for() { # wait_for SECONDS COMMAND...
  local limit=$(( $1 * 10 )); shift
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# The installed programs: the updater, and Korvid version 1 (running).
cp -a "$updater_bundle" "$apps/VeltoBrowserUpdater.app"
mkdir -p "$apps/Korvid.app/Contents/MacOS" "$apps/Korvid.app/Contents/Resources"
cc -O2 -DVERSION='"1"' -o "$apps/Korvid.app/Contents/MacOS/Korvid" "$here/fake_korvid.c"
printf 'version 1\n' > "$apps/Korvid.app/Contents/Info.plist"
printf 'old\n' > "$apps/Korvid.app/Contents/Resources/readme.txt"

# The update: Korvid version 2, a Japanese-named resource, a framework with
# its links, and enough data to see the progress.
new="$work/new"; mkdir -p "$new"
fw="Korvid.app/Contents/Frameworks/Sound.framework"
printf 'sound library 2\n' > "$new/Sound"
cc -O2 -DVERSION='"2"' -o "$new/Korvid" "$here/fake_korvid.c"
printf 'version 2\n' > "$new/Info.plist"
printf 'new\n' > "$new/readme.txt"
printf '日本語\n' > "$new/jp.txt"
head -c 3000000 /dev/urandom > "$new/data.bin"
python3 "$here/make_archive.py" "$work/update.zip" \
  "Korvid.app/Contents/MacOS/Korvid=$new/Korvid" "Korvid.app/Contents/Info.plist=$new/Info.plist" \
  "Korvid.app/Contents/Resources/readme.txt=$new/readme.txt" \
  "Korvid.app/Contents/Resources/ソフト/説明.txt=$new/jp.txt" \
  "Korvid.app/Contents/Resources/data.bin=$new/data.bin" \
  "$fw/Versions/Current->A" "$fw/Sound->Versions/Current/Sound" "$fw/Versions/A/Sound=$new/Sound"
printf 'The licence of the update (test).\r\nソフトウェア使用許諾契約\r\n' | iconv -f UTF-8 -t SHIFT_JIS > "$work/licence.txt"

python3 "$here/update_server.py" --archive "$work/update.zip" --licence "$work/licence.txt" --code abc \
  --port-file "$work/port" --log "$work/server.log" --lifetime 120 --pace 0.1 &
pids+=($!)
wait_for 10 test -s "$work/port" || fail "the server did not start"
port="$(cat "$work/port")"

# A display of our own.
for n in $(seq 80 120); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$n"
wait_for 10 xdpyinfo > /dev/null 2>&1 || fail "Xvfb did not start"

"$apps/Korvid.app/Contents/MacOS/Korvid" wait &
korvid=$!
pids+=($korvid)

printf 'licence accept 2500\n' > "$work/script"
export KORVID_FAKE_MARKER="$work/relaunched"
export HOME="$work/home"; mkdir -p "$HOME"

timeout -s KILL 90 "$apps/VeltoBrowserUpdater.app/VeltoBrowserUpdater" status=2 r=abc lang=en --script "$work/script" \
  -UpdateExecuteURL "http://127.0.0.1/korvid/autoupdate/execute" \
  -UpdateAgreedURL "http://127.0.0.1/korvid/autoupdate/agreed" -UpdateHTTPPort "$port" \
  > "$work/updater.out" 2> "$work/updater.err" &
updater=$!
pids+=($updater)

wait_for 20 grep -q "request /korvid/autoupdate/execute" "$work/server.log" || fail "no licence request"
sleep 1.2
import -window root "$shots/updater-licence.png"
wait_for 20 grep -q "request /korvid/autoupdate/agreed" "$work/server.log" || fail "no download request"
sleep 1
import -window root "$shots/updater-progress.png"
wait_for 30 grep -q "done /korvid/autoupdate/agreed" "$work/server.log" || fail "the download did not end"
sleep 1.5
import -window root "$shots/updater-waiting.png"
# Nothing is replaced while Korvid runs.
grep -q 'version 1' "$apps/Korvid.app/Contents/Info.plist" || fail "replaced while Korvid ran"
kill "$korvid"; wait "$korvid" 2>/dev/null || true

status=0; wait "$updater" || status=$?
[[ $status -eq 0 ]] || fail "the updater ended with status $status"
cat "$work/updater.out"
grep -q '^licence: accepted' "$work/updater.out" || fail "the licence was not shown"
grep -q '^outcome: updated' "$work/updater.out" || fail "the update did not succeed"
grep -q '^information: Update completed. Start KORVID now.' "$work/updater.out" || fail "no success message"

# The folder equals the archive (plus the updater), and nothing of the run is left.
expected="$work/expected"; mkdir -p "$expected/Korvid.app/Contents/MacOS" "$expected/Korvid.app/Contents/Resources/ソフト"
cp "$new/Korvid" "$expected/Korvid.app/Contents/MacOS/Korvid"
cp "$new/Info.plist" "$expected/Korvid.app/Contents/Info.plist"
cp "$new/readme.txt" "$new/data.bin" "$expected/Korvid.app/Contents/Resources/"
cp "$new/jp.txt" "$expected/Korvid.app/Contents/Resources/ソフト/説明.txt"
mkdir -p "$expected/$fw/Versions/A" && cp "$new/Sound" "$expected/$fw/Versions/A/Sound"
listing() { (cd "$1" && find . -path ./VeltoBrowserUpdater.app -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }
diff <(listing "$expected") <(listing "$apps") || fail "the folder differs from the archive"
[[ "$(readlink "$apps/$fw/Versions/Current")" == A && "$(readlink "$apps/$fw/Sound")" == Versions/Current/Sound ]] \
  || fail "the framework's links are not in place"
grep -q 'sound library 2' "$apps/$fw/Sound" || fail "the framework's link does not lead to its library"
leftovers="$(find "$apps" -name '*.bak_*' -o -name 'update_*')"
[[ -z "$leftovers" ]] || fail "left behind: $leftovers"
wait_for 10 test -s "$work/relaunched" || fail "Korvid was not started again"
grep -q 'started version 2' "$work/relaunched" || fail "the relaunched Korvid is not the new one"
[[ -x "$apps/Korvid.app/Contents/MacOS/Korvid" ]] || fail "the new executable lost its execute permission"
echo "PASS"
