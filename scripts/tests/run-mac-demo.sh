#!/usr/bin/env bash
# "./run.sh installer|updater" as a newcomer's first run on a machine without
# a display: the program must be walked to its last page and leave its
# screenshot; the installer must install into the default destination below
# the (scratch) home folder, the updater must replace and restart Korvid.
# Usage: run-mac-demo.sh installer|updater BUILD-FOLDER
set -euo pipefail
what="$1"
export KORVID_BUILD="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
home="$(mktemp -d /tmp/run-mac-demo-XXXXXX)"
trap 'rm -rf "$home"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
shot="$KORVID_BUILD/screenshots/$what.png"
rm -rf "$shot" "$KORVID_BUILD/mac/demo/$what"
out="$(env -u DISPLAY HOME="$home" "$root/run.sh" "$what" 2>&1)" || { echo "$out"; fail "run.sh $what failed"; }
echo "$out" | grep '^run:'
[[ -s "$shot" ]] || fail "no screenshot of the last page"
case "$what" in
  installer)
    transcript="$KORVID_BUILD/mac/demo/installer/walk.transcript"
    grep -qx '  dirEdit1: "~/soundroot/VeltoDemoPack"' "$transcript" || fail "the default destination is not below the home folder"
    grep -q 'has been successfully installed' <<< "$out" || fail "no completion page"
    [[ -n "$(find "$home/soundroot/VeltoDemoPack/WAV" -type f)" ]] || fail "nothing was installed below the home folder"
    ;;
  updater)
    grep -q '^run: licence: accepted' <<< "$out" || fail "the licence was not shown"
    grep -q '^run: outcome: updated' <<< "$out" || fail "the update did not succeed"
    grep -q 'version 2 started' <<< "$out" || fail "Korvid version 2 was not started"
    ;;
esac
echo PASS
