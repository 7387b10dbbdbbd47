#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need, then
# builds the SQLite libraries for the Windows side. Safe to run again.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES=(
  # basics a minimal Debian may lack
  ca-certificates git python3 cmake ninja-build make g++ pkg-config dpkg-dev tcl
  # Windows side
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
  binutils-mingw-w64-i686 mingw-w64-tools
  wine wine64 libwine
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav
  fonts-ipafont-gothic libboost-dev libgtest-dev libgmock-dev googletest
  # display, screenshots, sound
  xvfb xauth x11-utils openbox imagemagick sox libsox-fmt-all lame sqlite3
  pulseaudio pulseaudio-utils alsa-utils libasound2-plugins
  # Mac side
  gnustep-devel gobjc++ libssl-dev openssl zlib1g-dev libminizip-dev libxml2-dev
  # the updater benchmark compares with these
  curl unzip
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

"$ROOT/scripts/build-sqlite.sh"
