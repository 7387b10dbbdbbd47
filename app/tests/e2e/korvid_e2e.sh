#!/usr/bin/env bash
# End to end under Wine: the real Korvid.exe, copied into a fresh folder (its
# database, settings and "Trashes" live beside it), driven from outside by
# kdrive. Each stage is one function; a stage that fails ends the run.
# Usage: korvid_e2e.sh KORVID_EXE KDRIVE_EXE UPDATER_STUB_EXE SCREENSHOT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
korvid_exe="$1"
kdrive="$2"
stub="$3"
shots="$4"
source "$here/../../../scripts/wine-env.sh"

wine_env_up_for_script
mkdir -p "$shots"
work="$(mktemp -d "$KORVID_BUILD/wine/korvid-e2e.XXXXXX")"
korvid_pid=""
cleanup() {
  if [[ -n "$korvid_pid" ]]; then kill "$korvid_pid" 2> /dev/null || true; fi
  if [[ -n "$KORVID_OWN_WINE" ]]; then wine_env_down; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A time-out of the test runner ends the run through the same clean-up.
trap 'exit 1' TERM INT

winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
# kdrive's output without the carriage returns of the Windows side.
kd() { "$WINE" "$kdrive" "$@" | tr -d '\r'; }
step() { echo "== $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$korvid_exe" "$work/Korvid.exe"
cp "$stub" "$work/KorvidUpdater.exe"
export KORVID_TEST=1
# The store's banner and pages come from a port of this machine where
# nothing listens: the run never reaches the real store.
export KORVID_STORE_SERVER="http://127.0.0.1:9"
# Questions and the folder browser are answered from this file (none yet:
# the first run's folder browser and every question get Cancel or No).
prompt_answers="$work/prompt-answers.txt"
: > "$prompt_answers"
KORVID_PROMPT_ANSWERS="$(winpath "$prompt_answers")"
KORVID_PROMPT_LOG="$(winpath "$work/prompt-log.txt")"
export KORVID_PROMPT_ANSWERS KORVID_PROMPT_LOG

# Asks until the answer is the expected one (posted input arrives a little later).
expect_answer() {
  local question="$1" expected="$2" got="" i
  for i in $(seq 1 40); do
    got="$(kd ask "$question")"
    [[ "$got" == "$expected" ]] && return 0
    sleep 0.1
  done
  fail "ask $question: expected '$expected', got '$got'"
}

stage_start() {
  step "start: the frame with every view"
  "$WINE" "$work/Korvid.exe" &
  korvid_pid=$!
  frame="$(kd wait-frame 60000)" || fail "no frame"
  echo "frame $frame"
  local views
  views="$(kd ask views)"
  echo "$views"
  # Every view is a shown window with an area; the banner is shown at the
  # tree's foot, with no height while no store node is selected; the store
  # pages' browser waits hidden.
  echo "$views" | awk '$1 == "tree" { treeBottom = $6 }
                       $1 == "banner" { bannerTop = $4; if ($2 != 1 || $6 != $4) { bad = 1; print "bad banner: " $0 } next }
                       $1 == "html" { if ($2 != 0) { bad = 1; print "html view shown: " $0 } next }
                       NF == 6 && ($2 != 1 || $5 <= $3 || $6 <= $4) { bad = 1; print "bad view: " $0 }
                       END { if (bannerTop != treeBottom) { bad = 1; print "banner not at the tree foot" }
                             exit bad }' || fail "a view is missing"
  [[ "$(echo "$views" | wc -l)" -eq 10 ]] || fail "expected 10 views"
  sleep 1 # let it paint
  kd screenshot "$(winpath "$work/frame.bmp")" || fail "no screenshot"
  convert "$work/frame.bmp" "$shots/korvid-e2e.png"
  echo "screenshot $shots/korvid-e2e.png"
}

stage_updater() {
  step "updater: started once with the frame's handle, the version and the language"
  local i
  for i in $(seq 1 300); do
    [[ -f "$work/updater-args.txt" ]] && break
    sleep 0.1
  done
  [[ -f "$work/updater-args.txt" ]] || fail "the updater stub was not started"
  local args
  args="$(tr -d '\r\n' < "$work/updater-args.txt")"
  echo "stub arguments: $args"
  [[ "$args" == "$frame 2.1 jp" ]] || fail "expected '$frame 2.1 jp'"
}

stage_second_instance() {
  step "second instance: the information box, then it ends with 0"
  "$WINE" "$work/Korvid.exe" &
  local second=$!
  local box
  box="$(kd box 60000)" || fail "no box from the second instance"
  echo "$box"
  [[ "$box" == *"caption: 情報"* ]] || fail "caption"
  [[ "$box" == *"KORVIDは既に起動しています。"* ]] || fail "text"
  kd answer 1 > /dev/null
  local code=0
  wait "$second" || code=$?
  echo "second instance exit code $code"
  [[ "$code" -eq 0 ]] || fail "second instance exit code $code"
  kill -0 "$korvid_pid" || fail "the first instance ended"
}

stage_commands() {
  step "commands: the menu's and the accelerators' commands reach the frame"
  local id
  for id in 40002 40016 40017 40013 40013 40018 40019 40020 40031 40032 40033 40034 40035 40036 40037 \
            40038 40039 40040 40041 40042 40043 40044 40045 40046 40047; do
    kd command "$id"
    expect_answer last-command "$id"
  done
  echo "25 commands routed"

  step "accelerators: keys in the list become commands"
  local list key command
  list="$(kd window list)"
  kd click list 10 10
  while read -r key command; do
    kd command 40099 # a marker no handler takes
    expect_answer last-command 40099
    kd key "$key" "$list"
    expect_answer last-command "$command"
    echo "key $key -> $command"
  done <<KEYS
0x0D 40031
0x20 40032
0x25 40033
0x27 40034
0x42 40036
0x4C 40037
0x4E 40038
0x4D 40039
0x54 40040
0x47 40041
0x49 40042
0x4B 40043
0x50 40044
0x21 40045
0x22 40046
0x2E 40047
KEYS

  step "accelerators: Space in the search box types a blank"
  local search
  search="$(kd window search)"
  kd click search 5 5
  local i focus=""
  for i in $(seq 1 40); do
    focus="$(kd window focus)"
    [[ "$focus" == "$search" ]] && break
    sleep 0.1
  done
  [[ "$focus" == "$search" ]] || fail "the search box did not take the focus"
  kd command 40099
  expect_answer last-command 40099
  kd key 0x20 "$search"
  for i in $(seq 1 40); do
    [[ "$(kd text search)" == "[ ]" ]] && break
    sleep 0.1
  done
  [[ "$(kd text search)" == "[ ]" ]] || fail "search box text: $(kd text search)"
  expect_answer last-command 40099
  echo "the search box holds one blank; no command"
}

stage_exit() {
  step "exit: command 40021 ends the program with 0"
  kd command 40021
  local code=0
  wait "$korvid_pid" || code=$?
  korvid_pid=""
  echo "exit code $code"
  [[ "$code" -eq 0 ]] || fail "exit code $code"
  ls -A "$work"
}

# ---- Content commands: 40001 registers the folder the answer file names,
# 40002 with Yes reads a file added on disk and keeps the other rows' ids.
content_sounds="$work/Sounds"
content_db="$work/Korvid.db"
content_ids=""
db_query() { sqlite3 "$content_db" "$1"; }

stage_content() {
  step "content: 40001 registers a folder of generated sounds"
  mkdir -p "$content_sounds/Sub"
  sox -n -r 44100 -b 16 -c 1 "$content_sounds/kick.wav" synth 0.3 sine 60
  sox -n -r 44100 -b 16 -c 2 "$content_sounds/pad.aiff" synth 0.3 sine 300
  lame --quiet "$content_sounds/kick.wav" "$content_sounds/bass.mp3"
  cp "$content_sounds/kick.wav" "$content_sounds/ドラム.wav"
  cp "$content_sounds/kick.wav" "$content_sounds/it's.wav"
  cp "$content_sounds/kick.wav" "$content_sounds/Sub/snare.wav"
  winpath "$content_sounds" >> "$prompt_answers"
  kd command 40001
  local i rows=""
  for i in $(seq 1 300); do
    [[ "$(kd ask selected-node)" == "Sounds" ]] && break
    sleep 0.1
  done
  [[ "$(kd ask selected-node)" == "Sounds" ]] || fail "the new folder is not selected"
  for i in $(seq 1 50); do
    rows="$(kd ask rows)"
    [[ "$(echo "$rows" | grep -c .)" -ge 5 ]] && break
    sleep 0.1
  done
  echo "$rows"
  local name
  for name in kick.wav pad.aiff bass.mp3 ドラム.wav "it's.wav"; do
    echo "$rows" | grep -qF "$name" || fail "the list lacks $name"
  done
  echo "T_CONTENT rows: $(db_query 'SELECT COUNT(*) FROM T_CONTENT')"
  [[ "$(db_query 'SELECT COUNT(*) FROM T_CONTENT')" -eq 6 ]] || fail "expected 6 rows"
  content_ids="$(db_query 'SELECT ID, SND_PATH FROM T_CONTENT ORDER BY ID')"

  step "content: a file added on disk, then 40002 and Yes"
  cp "$content_sounds/kick.wav" "$content_sounds/Sub/tom.wav"
  echo yes >> "$prompt_answers"
  kd command 40002
  for i in $(seq 1 300); do
    [[ "$(db_query 'SELECT COUNT(*) FROM T_CONTENT')" -eq 7 ]] && break
    sleep 0.1
  done
  echo "T_CONTENT rows: $(db_query 'SELECT COUNT(*) FROM T_CONTENT')"
  [[ "$(db_query 'SELECT COUNT(*) FROM T_CONTENT')" -eq 7 ]] || fail "expected 7 rows after the update"
  [[ "$(db_query 'SELECT ID, SND_PATH FROM T_CONTENT ORDER BY ID LIMIT 6')" == "$content_ids" ]] ||
    fail "the update changed the ids of the rows it kept"
  cat "$work/prompt-log.txt"
}

stage_content_after_exit() {
  step "content: after exit, one row per file and the folder in \"Content\""
  db_query 'SELECT ID, SND_PATH FROM T_CONTENT ORDER BY ID'
  [[ "$(db_query 'SELECT COUNT(*) FROM T_CONTENT')" -eq 7 ]] || fail "expected 7 rows"
  db_query "SELECT XML FROM T_XML WHERE NAME='Content'" | grep -q 'name="Sounds"' || fail "no folder in Content"
  echo "Content holds the folder Sounds"
}

stage_start
stage_updater
stage_second_instance
stage_commands
stage_content
stage_exit
stage_content_after_exit
echo "PASS"
