#!/usr/bin/env bash
# Builds SQLite as static libraries for the mingw-w64 targets from Debian's own
# source package. The source index is added through a private apt configuration
# so that the system's sources stay as they are.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="$ROOT/build/deps"
OUT="$DEPS/sqlite"
if [[ -f "$OUT/x86_64/libsqlite3.a" && -f "$OUT/i686/libsqlite3.a" && -f "$OUT/include/sqlite3.h" ]]; then
  exit 0
fi

APT="$DEPS/apt"
rm -rf "$APT" "$DEPS/sqlite-src"
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial" "$DEPS/sqlite-src"

# Mirror the system's binary sources as source sources.
if [[ -f /etc/apt/sources.list ]]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list > "$APT/sources.list"
else
  : > "$APT/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" > "$APT/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
  [[ -f "$f" ]] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" > "$APT/sources.list.d/$(basename "$f")"
done

APTOPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
         -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "APT::Sandbox::User=root")
apt-get "${APTOPTS[@]}" update -qq
cd "$DEPS/sqlite-src"
apt-get "${APTOPTS[@]}" source --download-only -qq sqlite3
dpkg-source -x --no-check ./sqlite3_*.dsc tree > /dev/null

# Amalgamate (needs tclsh), then compile one static library per target.
mkdir -p tree/bld
(cd tree/bld && ../configure > configure.log 2>&1 && make -j"$(nproc)" sqlite3.c > amalgamate.log 2>&1)

mkdir -p "$OUT/include" "$OUT/x86_64" "$OUT/i686"
cp tree/bld/sqlite3.h "$OUT/include/"
build_one() {
  local arch="$1"
  local dir="$OUT/$arch"
  "$arch-w64-mingw32-gcc-posix" -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
    -c tree/bld/sqlite3.c -o "$dir/sqlite3.o"
  "$arch-w64-mingw32-ar" rcs "$dir/libsqlite3.a" "$dir/sqlite3.o"
  rm -f "$dir/sqlite3.o"
}
build_one x86_64 &
build_one i686 &
wait %1 && wait %2
echo "build-sqlite: $(cat tree/VERSION) built under $OUT"
