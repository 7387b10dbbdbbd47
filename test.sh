#!/usr/bin/env bash
# Sets up what is missing, builds every tree and runs every test (Windows
# tests under Wine, Mac tests natively), ending with ctest's summary.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
"$ROOT/scripts/setup.sh"

jobs="$(nproc)"
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
"$ROOT/scripts/build.sh" win64
"$ROOT/scripts/build.sh" mac
"$ROOT/scripts/build.sh" win32   # both pointer sizes must compile

source "$ROOT/scripts/wine-env.sh"
wine_env_up
trap wine_env_down EXIT

# One ctest run over both trees, so that one summary closes the output.
mkdir -p "$KORVID_BUILD/all"
cat > "$KORVID_BUILD/all/CTestTestfile.cmake" <<CTEST
subdirs("$KORVID_BUILD/win64" "$KORVID_BUILD/mac")
CTEST
cd "$KORVID_BUILD/all"
ctest --output-on-failure -j "$jobs" --timeout 1500 "$@"
