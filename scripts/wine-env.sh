# Sourced by run.sh, test.sh and the ctest emulator: the Wine prefix, the
# display and the audio endpoint that every Windows-side run shares.
# After `wine_env_up`, $WINE runs a Windows program.

KORVID_ROOT="${KORVID_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
KORVID_BUILD="${KORVID_BUILD:-$KORVID_ROOT/build}"

export WINEPREFIX="${WINEPREFIX:-$KORVID_BUILD/wine/prefix}"
export WINEARCH=win64
export WINEDEBUG=-all
# Never offer to download Wine's .NET or HTML engines.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER=/usr/lib/wine/wine64
WINE="$WINELOADER"

# Starts Xvfb when there is no display; remembers it for wine_env_down.
wine_env_display() {
  if [[ -n "${DISPLAY:-}" ]]; then return 0; fi
  local n=90
  while [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp > "$KORVID_BUILD/wine/xvfb.log" 2>&1 &
  KORVID_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [[ -e "/tmp/.X11-unix/X$n" ]] && return 0
    sleep 0.05
  done
  echo "wine-env: Xvfb did not start" >&2
  return 1
}

# A window manager on the virtual display that wine_env_display started. Wine
# waits for one whenever a top-level window is hidden (up to 2 s per dialog or
# panel closed); with one there, windows are framed, activated and hidden as
# on a desktop.
wine_env_window_manager() {
  if [[ -z "${KORVID_XVFB_PID:-}" || -n "${KORVID_WM_PID:-}" ]]; then return 0; fi
  openbox --sm-disable > "$KORVID_BUILD/wine/openbox.log" 2>&1 < /dev/null &
  KORVID_WM_PID=$!
  local i
  for i in $(seq 1 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; then return 0; fi
    sleep 0.05
  done
  echo "wine-env: the window manager did not start (see $KORVID_BUILD/wine/openbox.log)" >&2
  return 1
}

# Marks a prefix made by the current set-up below; a new name makes every
# older prefix be made again.
KORVID_PREFIX_MARK=".korvid-ready-2"

# Creates the prefix once: fonts for Japanese and the dialog fonts, no visual style.
wine_env_prefix() {
  if [[ -f "$WINEPREFIX/$KORVID_PREFIX_MARK" ]]; then return 0; fi
  # Parallel first runs: one creates the prefix, the others wait for it.
  exec {lock}> "$KORVID_BUILD/wine/prefix.lock"
  flock "$lock"
  if [[ -f "$WINEPREFIX/$KORVID_PREFIX_MARK" ]]; then exec {lock}>&-; return 0; fi
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i > "$KORVID_BUILD/wine/wineboot.log" 2>&1
  local font
  for font in "MS UI Gothic" "MS Shell Dlg" "MS Shell Dlg 2" "MS Gothic" "MS PGothic"; do
    "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ /d "IPAGothic" /f > /dev/null 2>&1
  done
  # A crashing program prints its backtrace and ends, instead of waiting on
  # a crash dialog that nobody can close on the test display.
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f > /dev/null 2>&1
  # Wine's default visual style draws every window scroll bar as stretched
  # images, each blit making and deleting work DCs and bitmaps on the X
  # display: about 6 ms per bar drawn, against 0.1 ms for the plain bar.
  "$WINE" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /t REG_SZ /d 0 \
    /f > /dev/null 2>&1
  /usr/lib/wine/wineserver -w
  touch "$WINEPREFIX/$KORVID_PREFIX_MARK"
  exec {lock}>&-
}

# A per-run audio endpoint: ALSA's file plugin writes what Wine plays to
# $KORVID_AUDIO_DIR/capture.wav as 16-bit samples, unpaced. The plug converts
# first because the file plugin labels float samples (what Wine sends) as
# integer ones in the header. PulseAudio is kept out of the way so that Wine
# picks ALSA; a test that needs a paced sink starts its own server.
wine_env_audio() {
  export KORVID_AUDIO_DIR="${KORVID_AUDIO_DIR:-$(mktemp -d "$KORVID_BUILD/wine/audio.XXXXXX")}"
  cat > "$KORVID_AUDIO_DIR/.asoundrc" <<ASOUND
pcm.!default {
  type plug
  slave {
    pcm "korvid_capture"
    format S16_LE
  }
}
pcm.korvid_capture {
  type file
  slave.pcm "null"
  file "$KORVID_AUDIO_DIR/capture.wav"
  format "wav"
}
ASOUND
  export HOME="$KORVID_AUDIO_DIR"
  export PULSE_SERVER="unix:$KORVID_AUDIO_DIR/no-pulse"
  # An empty X resource database. Without any (Xvfb has none on its root
  # window), Xlib opens ~/.Xdefaults and ~/.Xdefaults-HOST again on every
  # lookup of a setting, and Wine looks settings up each time a bitmap is
  # selected into a memory DC, so every skin image drawn cost file opens.
  : > "$HOME/.Xdefaults"
}

wine_env_up() {
  if [[ -n "${KORVID_WINE_UP:-}" ]]; then return 0; fi
  mkdir -p "$KORVID_BUILD/wine"
  wine_env_display
  wine_env_window_manager
  wine_env_prefix
  wine_env_audio
  # Keep the wine server warm between the many short starts of a test run,
  # and start Wine's services now, detached from the caller's output, so
  # that they never hold a pipe that a test runner waits on.
  local status=0
  /usr/lib/wine/wineserver -p < /dev/null > /dev/null 2>&1 || status=$?
  if ((status != 0)); then
    # 2 is the server's answer when another server already holds the prefix:
    # that one belongs to a running program or test run, which its own display
    # and its own end go with, so it is neither shared nor ended from here.
    if ((status == 2)); then
      echo "wine-env: a Wine server already runs for $WINEPREFIX (a program, test or benchmark" \
        "started from this build folder); let it end, end it with" \
        "'WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k', or use another build folder (KORVID_BUILD=...)" >&2
    else
      echo "wine-env: the Wine server did not start for $WINEPREFIX (status $status)" >&2
    fi
    wine_env_display_down
    return 2
  fi
  "$WINE" wineboot < /dev/null > /dev/null 2>&1
  export KORVID_WINE_UP=1
}

# For a test script run by ctest: brings the environment up unless the caller
# (test.sh) already did, taking the run lock as scripts/wine-run.sh does, so
# that runs on their own take turns. Sets KORVID_OWN_WINE when the script must
# call wine_env_down at its end.
wine_env_up_for_script() {
  KORVID_OWN_WINE=""
  if [[ -n "${KORVID_WINE_UP:-}" ]]; then return 0; fi
  mkdir -p "$KORVID_BUILD/wine"
  exec {KORVID_RUN_LOCK}> "$KORVID_BUILD/wine/run.lock"
  flock "$KORVID_RUN_LOCK"
  KORVID_OWN_WINE=1
  # What this starts may outlive a killed script: it must not hold the lock.
  wine_env_up {KORVID_RUN_LOCK}>&-
}

wine_env_display_down() {
  if [[ -n "${KORVID_WM_PID:-}" ]]; then
    kill "$KORVID_WM_PID" 2> /dev/null || true
    unset KORVID_WM_PID
  fi
  if [[ -n "${KORVID_XVFB_PID:-}" ]]; then
    kill "$KORVID_XVFB_PID" 2> /dev/null || true
    unset KORVID_XVFB_PID DISPLAY
  fi
}

wine_env_down() {
  /usr/lib/wine/wineserver -k 2> /dev/null || true
  wine_env_display_down
  unset KORVID_WINE_UP
}
