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
step() { echo "== [${SECONDS} s] $*"; }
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

# poll TRIES CHECK...: runs the check every tenth of a second until it passes.
poll() {
  local tries="$1"
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# shot NAME: the frame as it is now, in the screenshot folder.
shot() {
  kd screenshot "$(winpath "$work/$1.bmp")" || fail "no screenshot"
  convert "$work/$1.bmp" "$shots/korvid-e2e-$1.png"
  echo "screenshot $shots/korvid-e2e-$1.png"
}
# close_dialog COMMAND BUTTON: the dialog the command opened, shown and
# closed with the button.
close_dialog() {
  kd box 10000 || fail "command $1 opened no dialog"
  shot "dialog-$1"
  kd answer "$2" > /dev/null
  no_dialog() { ! kd box 0 > /dev/null; }
  poll 50 no_dialog || fail "the dialog of command $1 stayed open"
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
    case "$id" in
      40017 | 40018 | 40019) close_dialog "$id" 2 ;; # player settings, the two help pages: Cancel
      40020) close_dialog "$id" 1 ;;                # about: OK
    esac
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
  ls -A "${1:-$work}"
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

# ---- The whole scenario on a fresh profile: the first run's folder browser
# registers a folder of sine tones; a row is played and its tone found in
# what Wine played; a search, a bookmark, a folder put on the bookmark bar, a
# sound sent to the trash and restored; then a second start finds everything
# as it was left.
fresh="$work/fresh"
tones="$work/Tones"
fresh_db="$fresh/Korvid.db"
fresh_answers="$fresh/prompt-answers.txt"
fresh_settings="$fresh/Korvid.xml"
# Korvid plays into a recording of its own (ALSA's file plugin, see
# scripts/wine-env.sh), apart from any other Wine program of the run.
fresh_audio="$work/audio"
capture="$fresh_audio/capture.wav"
# Each tone's name ends with its frequency.
tone_names=(low_220.wav mid_440.wav high_880.wav chime_1320.wav chime_1760.wav)
fresh_ids=""
fresh_bookmarks=""
fresh_saved_settings=""

fresh_query() { sqlite3 "$fresh_db" "$1"; }
# has_rows N NAME...: the list shows exactly N rows, NAME among them.
has_rows() {
  local count="$1" rows name
  shift
  rows="$(kd ask rows)"
  [[ "$(grep -c . <<< "$rows")" -eq "$count" ]] || return 1
  for name; do grep -qF "$name" <<< "$rows" || return 1; done
}
row_selected() { kd ask rows | grep -F "$1" | grep -q '^\*'; }
selected_is() { [[ "$(kd ask selected-node)" == "$1" ]]; }
tab_is() { [[ "$(kd ask tab)" == "$1" ]]; }
trash_is_empty() { [[ -z "$(ls -A "$fresh/Trashes" 2> /dev/null)" ]]; }

# click_row click|right-click NAME: clicks the middle of the list row showing NAME.
click_row() {
  local index height
  index="$(kd ask rows | grep -nF "$2" | head -1 | cut -d: -f1)" || true
  [[ -n "$index" ]] || fail "no list row $2"
  height="$(kd ask row-height)"
  kd "$1" list 60 $(((index - 1) * height + height / 2))
}
# click_tree NAME: clicks the tree row of that name; it becomes the selected
# node. A selected node is left alone: a click on it would start a rename.
click_tree() {
  selected_is "$1" && return 0
  local x y
  read -r x y < <(kd ask tree-rows | awk -F '\t' -v name="$1" \
    '$1 == name { split($2, r, " "); print int((r[1] + r[3]) / 2), int((r[2] + r[4]) / 2); exit }') || true
  [[ -n "$y" ]] || fail "no tree row $1"
  kd click tree "$x" "$y"
  poll 50 selected_is "$1" || fail "the tree did not select $1"
}
# click_tab N: clicks the top view's tab N (1 contents, 2 bookmarks, 4 trash can).
click_tab() {
  local x y
  read -r x y < <(kd ask tabs | awk -v tab="$1" '$1 == tab { print int(($2 + $4) / 2), int(($3 + $5) / 2) }') || true
  [[ -n "$y" ]] || fail "no tab $1"
  kd click top "$x" "$y"
  poll 50 tab_is "$1" || fail "tab $1 was not chosen"
}
start_fresh() {
  (
    KORVID_AUDIO_DIR="$fresh_audio" wine_env_audio
    KORVID_PROMPT_ANSWERS="$(winpath "$fresh_answers")" KORVID_PROMPT_LOG="$(winpath "$fresh/prompt-log.txt")" \
      exec "$WINE" "$fresh/Korvid.exe"
  ) &
  korvid_pid=$!
  frame="$(kd wait-frame 60000)" || fail "no frame"
}
# The settings a second run must keep: the player's, the folder shown, the searches.
kept_settings() { grep -o '<Player [^>]*>\|SelectedPath="[^"]*"\|Word="[^"]*"' "$fresh_settings"; }

stage_scenario_fresh_profile() {
  step "scenario: a fresh profile; the first run's folder browser is answered with a folder of tones"
  mkdir -p "$fresh" "$tones" "$fresh_audio"
  cp "$korvid_exe" "$fresh/Korvid.exe"
  cp "$stub" "$fresh/KorvidUpdater.exe"
  local name
  for name in "${tone_names[@]}"; do
    local hz="${name%.wav}"
    sox -n -r 44100 -b 16 -c 1 "$tones/$name" synth 1 sine "${hz##*_}" gain -6
  done
  winpath "$tones" > "$fresh_answers"
  start_fresh
  poll 300 selected_is Tones || fail "the folder was not registered and selected"
  echo "prompts: $(cat "$fresh/prompt-log.txt")"
  [[ "$(grep -c . "$fresh/prompt-log.txt")" -eq 1 ]] || fail "expected only the folder browser"
}

stage_scenario_rows() {
  step "scenario: one list row and one database row per tone"
  poll 100 has_rows 5 "${tone_names[@]}" || fail "the list shows: $(kd ask rows)"
  kd ask rows
  fresh_ids="$(fresh_query 'SELECT ID, SND_PATH FROM T_CONTENT ORDER BY ID')"
  echo "$fresh_ids"
  [[ "$(fresh_query 'SELECT COUNT(*) FROM T_CONTENT')" -eq 5 ]] || fail "expected 5 rows in T_CONTENT"
  local name
  for name in "${tone_names[@]}"; do
    [[ "$(fresh_query "SELECT COUNT(*) FROM T_CONTENT WHERE SND_PATH = '$(winpath "$tones")\\$name'")" -eq 1 ]] ||
      fail "no row with the path of $name"
  done
  echo "5 list rows, 5 rows in T_CONTENT with the files' paths"
}

# tones_heard OFFSET EXPECTED_HZ: the recording after OFFSET holds a whole
# tone of about EXPECTED_HZ (1 s), and nothing else.
tones_heard() {
  [[ -f "$capture" ]] || return 1
  "$here/recorded_tones.py" "$capture" "$1" 8 "$work/played.wav" > "$work/heard.txt" || return 1
  awk -v hz="$2" 'NF == 4 { n++; if ($3 < hz * 0.97 || $3 > hz * 1.03) bad = 1; if ($2 - $1 >= 0.8) long = 1 }
                  END { exit !(n > 0 && long && !bad) }' "$work/heard.txt"
}

stage_scenario_play() {
  step "scenario: mid_440.wav clicked, then Enter: the recording holds 440 Hz and no other tone"
  click_row click mid_440.wav
  poll 50 row_selected mid_440.wav || fail "the row was not selected"
  local offset=0
  [[ -f "$capture" ]] && offset="$(stat -c %s "$capture")"
  kd key 0x0D list
  if ! poll 30 tones_heard "$offset" 440; then
    cat "$work/heard.txt" 2> /dev/null || true
    fail "440 Hz was not heard alone"
  fi
  echo "heard (start end Hz rms):"
  cat "$work/heard.txt"
}

stage_scenario_search() {
  step "scenario: \"chime\" typed into the search box, then Enter: the two chimes"
  kd click search 5 5
  local search
  search="$(kd window search)"
  focus_is_search() { [[ "$(kd window focus)" == "$search" ]]; }
  poll 40 focus_is_search || fail "the search box did not take the focus"
  kd type search chime
  search_text_is() { [[ "$(kd text search)" == "[chime]" ]]; }
  poll 40 search_text_is || fail "search box text: $(kd text search)"
  kd key 0x0D search
  poll 100 has_rows 2 chime_1320.wav chime_1760.wav || fail "the results: $(kd ask rows)"
  kd ask rows
  selected_is "" || fail "a tree node is still selected"
  echo "2 result rows, no tree node selected"
}

# The id of the bookmark folder of that name, from the stored folder tree.
bookmark_folder_id() {
  fresh_query "SELECT XML FROM T_XML WHERE NAME = 'Bookmark'" |
    grep -o "<bookmark [^>]*name=\"$1\"" | grep -o ' id="[0-9]*"' | grep -o '[0-9]*' || true
}

stage_scenario_bookmark() {
  step "scenario: chime_1320.wav selected, key B, the chooser answered with a new folder \"Chimes\""
  click_row click chime_1320.wav
  poll 50 row_selected chime_1320.wav || fail "the row was not selected"
  echo 'Chimes' >> "$fresh_answers"
  kd key 0x42 list
  bookmarked() { [[ "$(fresh_query 'SELECT COUNT(*) FROM T_BOOKMARK')" -eq 1 ]]; }
  poll 100 bookmarked || fail "expected one row in T_BOOKMARK"
  echo "prompts: $(tail -1 "$fresh/prompt-log.txt")"
  fresh_bookmarks="$(fresh_query 'SELECT ID, FOLDER_ID, CONTENT_ID FROM T_BOOKMARK')"
  echo "T_BOOKMARK: $fresh_bookmarks"
  local folder
  folder="$(bookmark_folder_id Chimes)"
  echo "folder Chimes: id $folder"
  [[ -n "$folder" && "$(fresh_query 'SELECT FOLDER_ID FROM T_BOOKMARK')" == "$folder" ]] ||
    fail "the bookmark is not in the folder Chimes"
  [[ "$(fresh_query "SELECT SND_PATH FROM T_CONTENT WHERE ID =
        (SELECT CONTENT_ID FROM T_BOOKMARK)")" == *'\chime_1320.wav' ]] || fail "the bookmark is not chime_1320.wav"
}

# The names of the bookmark bar's items, one a line, in bar order.
bar_names() { kd ask bar-items | cut -f1; }
bar_shows() { [[ "$(bar_names | paste -sd '|')" == "$1" ]]; }
# click_bar NAME: clicks the middle of the bar item of that name.
click_bar() {
  local x y
  read -r x y < <(kd ask bar-items | awk -F '\t' -v name="$1" \
    '$1 == name { split($2, r, " "); print int((r[1] + r[3]) / 2), int((r[2] + r[4]) / 2); exit }') || true
  [[ -n "$y" ]] || fail "no bar item $1"
  kd click bar "$x" "$y"
}
bar_root="ブックマーク"

stage_scenario_bar() {
  step "scenario: the bar shows the bookmark root; its menu's new bar folder, named \"loops\", joins it at once"
  poll 50 bar_shows "$bar_root" || fail "the bar shows: $(bar_names)"
  local width
  width="$(kd ask views | awk '$1 == "bookmarkbar" { print $5 - $3 }')"
  kd right-click bar $((width - 20)) 20
  kd menu || fail "no bar menu"
  kd choose 40009 || fail "no item New bar folder"
  kd box 10000 || fail "no name dialog"
  local dialog_edit
  dialog_edit="$(kd window focus)"
  kd type "$dialog_edit" loops
  name_typed() { [[ "$(kd text "$dialog_edit")" == "[loops]" ]]; }
  poll 40 name_typed || fail "the name field holds $(kd text "$dialog_edit")"
  shot bar-folder-name
  kd answer 1 > /dev/null
  poll 50 bar_shows "$bar_root|loops" || fail "the bar shows: $(bar_names)"
  shot bookmark-bar
  fresh_query "SELECT XML FROM T_XML WHERE NAME = 'Bookmark'" | grep -q 'name="loops"[^>]*bar_item_index="2"\|bar_item_index="2"[^>]*name="loops"' ||
    fail "loops is not stored second on the bar"
  echo "the bar shows $(bar_names | paste -sd ' ')"
}

stage_scenario_trash() {
  step "scenario: low_220.wav, Delete and Yes: the file in \"Trashes\", its SND_PATH relative"
  click_tree Tones
  poll 50 has_rows 5 low_220.wav || fail "the folder's rows: $(kd ask rows)"
  click_row click low_220.wav
  poll 50 row_selected low_220.wav || fail "the row was not selected"
  echo yes >> "$fresh_answers"
  kd key 0x2E list
  poll 100 test -f "$fresh/Trashes/low_220.wav" || fail "low_220.wav is not in Trashes"
  [[ ! -e "$tones/low_220.wav" ]] || fail "low_220.wav is still in its folder"
  poll 50 has_rows 4 mid_440.wav || fail "the folder's rows: $(kd ask rows)"
  ls "$fresh/Trashes"
  fresh_query "SELECT ID, SND_PATH FROM T_CONTENT WHERE SND_PATH LIKE '%low_220.wav'"
  local id
  id="$(grep -F 'low_220.wav' <<< "$fresh_ids" | cut -d'|' -f1)"
  [[ "$(fresh_query "SELECT ID FROM T_CONTENT WHERE SND_PATH = 'low_220.wav'")" == "$id" ]] ||
    fail "row $id does not hold the path relative to the trash"
  echo "prompts: $(tail -1 "$fresh/prompt-log.txt")"
  echo "Trashes holds low_220.wav; its row keeps its id with the relative path; 4 rows left in the folder"
}

stage_scenario_restore() {
  step "scenario: in the trash can, right click on low_220.wav, Restore: back in its folder"
  click_tab 4
  local trash_root
  trash_root="$(kd ask tree-rows | head -1 | cut -f1)"
  click_tree "$trash_root"
  poll 50 has_rows 1 low_220.wav || fail "the trash can's rows: $(kd ask rows)"
  click_row right-click low_220.wav
  kd menu || fail "no context menu"
  shot restore-menu
  kd choose 40025 || fail "no item Restore"
  poll 100 test -f "$tones/low_220.wav" || fail "low_220.wav is not back in its folder"
  trash_is_empty || fail "Trashes still holds: $(ls -A "$fresh/Trashes")"
  poll 50 has_rows 0 || fail "the trash can still lists: $(kd ask rows)"
  fresh_query 'SELECT ID, SND_PATH FROM T_CONTENT ORDER BY ID'
  [[ "$(fresh_query 'SELECT ID, SND_PATH FROM T_CONTENT ORDER BY ID')" == "$fresh_ids" ]] ||
    fail "the rows differ from the ones before the trash"
  echo "low_220.wav back in Tones, Trashes empty, the trash can's list empty, rows and ids as before"
}

stage_scenario_exit() {
  step "scenario: back to the folder, looping switched, exit with 0; the settings saved"
  click_tab 1
  click_tree Tones
  kd command 40037
  expect_answer last-command 40037
  stage_exit "$fresh"
  [[ -f "$fresh_settings" ]] || fail "no settings file"
  fresh_saved_settings="$(kept_settings)"
  echo "$fresh_saved_settings"
  grep -q 'Word="chime"' <<< "$fresh_saved_settings" || fail "the search is not in the history"
  grep -qF "SelectedPath=\"$(winpath "$tones")\"" <<< "$fresh_saved_settings" || fail "the folder shown is not saved"
}

stage_scenario_restart() {
  step "scenario: start again: the same rows and ids, the bookmark, the settings, an empty trash"
  start_fresh
  poll 300 selected_is Tones || fail "the saved folder is not shown again"
  poll 100 has_rows 5 "${tone_names[@]}" || fail "the list shows: $(kd ask rows)"
  [[ "$(fresh_query 'SELECT ID, SND_PATH FROM T_CONTENT ORDER BY ID')" == "$fresh_ids" ]] || fail "the rows changed"
  [[ "$(fresh_query 'SELECT ID, FOLDER_ID, CONTENT_ID FROM T_BOOKMARK')" == "$fresh_bookmarks" ]] ||
    fail "the bookmark changed"
  echo "Tones shown again; the same 5 rows and ids; T_BOOKMARK: $fresh_bookmarks"
  poll 100 bar_shows "$bar_root|loops" || fail "after the restart the bar shows: $(bar_names)"
  shot bookmark-bar-restart
  click_bar loops
  poll 50 selected_is loops || fail "a click on the bar item did not select loops"
  tab_is 2 || fail "the bookmark tab is not shown"
  click_bar "$bar_root"
  poll 50 selected_is "$bar_root" || fail "a click on the bar's root item did not select it"
  echo "after the restart the bar shows $(bar_names | paste -sd ' '); its items open their folders"
  click_tab 2
  kd ask tree-rows | cut -f1
  click_tree Chimes
  poll 50 has_rows 1 chime_1320.wav || fail "the bookmark folder shows: $(kd ask rows)"
  echo "Chimes: $(kd ask rows)"
  click_tab 4
  click_tree "$(kd ask tree-rows | head -1 | cut -f1)"
  poll 50 has_rows 0 || fail "the trash can lists: $(kd ask rows)"
  trash_is_empty || fail "Trashes holds: $(ls -A "$fresh/Trashes")"
  echo "the trash can is empty"
  click_tab 1
  click_tree Tones
  stage_exit "$fresh"
  [[ "$(kept_settings)" == "$fresh_saved_settings" ]] || fail "the settings changed: $(kept_settings)"
  echo "the settings are kept"
}

stage_start
stage_updater
stage_second_instance
stage_commands
stage_content
stage_exit
stage_content_after_exit
stage_scenario_fresh_profile
stage_scenario_rows
stage_scenario_play
stage_scenario_search
stage_scenario_bookmark
stage_scenario_bar
stage_scenario_trash
stage_scenario_restore
stage_scenario_exit
stage_scenario_restart
echo "PASS"
