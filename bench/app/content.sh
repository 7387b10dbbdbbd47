#!/usr/bin/env bash
# The content commands on large libraries, each figure beside its goal:
# registering and updating a folder of 50 000 WAV files (time beyond the
# scan itself, goal <= 15 % of the scan), moving 1 000 items in a library of
# 100 000 (goal < 2 s) and renaming a folder of 10 000 sounds (goal < 1 s).
# Usage: bench/app/content.sh (after scripts/build.sh win64 content_bench)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/wine-env.sh"
bench="$KORVID_BUILD/win64/bench/app/content_bench.exe"
mkdir -p "$KORVID_BUILD/wine"
work="$(mktemp -d "$KORVID_BUILD/wine/content-bench.XXXXXX")"
cleanup() {
  wine_env_down
  rm -rf "$work"
}
trap cleanup EXIT
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
# Inside a virtual desktop: without a window manager, closing each of the
# commands' dialogs would otherwise cost Wine a two-second wait.
run_bench() { "$WINE" explorer /desktop=content-bench,1024x768 "$(winpath "$bench")" "$@" | tr -d '\r'; }

# Copies of one short WAV file, 200 a folder: folder, count, name prefix.
copies() {
  python3 - "$1" "$2" "$3" "$4" <<'PY'
import os, shutil, sys
root, count, prefix, source = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
os.makedirs(root, exist_ok=True)
for i in range(count):
    folder = os.path.join(root, 'set%03d' % (i // 200)) if prefix == 'tree' else root
    os.makedirs(folder, exist_ok=True)
    name = ('%06d.wav' % i) if prefix == 'tree' else ('%s%05d.wav' % (prefix, i))
    shutil.copyfile(source, os.path.join(folder, name))
PY
}
sox -n -r 44100 -b 16 -c 2 "$work/one.wav" synth 0.5 sine 440 gain -3

wine_env_up
echo "== add and update a folder of 50 000 WAV files"
mkdir -p "$work/add"
copies "$work/add/sounds" 50000 tree "$work/one.wav"
run_bench add "$(winpath "$work/add")"
rm -rf "$work/add"

echo "== move 1 000 items in a library of 100 000"
mkdir -p "$work/move"
copies "$work/move/sounds" 1000 real "$work/one.wav"
run_bench move "$(winpath "$work/move")" 100000

echo "== rename a folder of 10 000 sounds"
mkdir -p "$work/rename/sounds"
run_bench rename "$(winpath "$work/rename")" 10000
