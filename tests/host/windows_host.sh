#!/bin/sh
# The Windows build installed into a scratch prefix: a host program built
# with mingw-w64 against the installed header, once on tavorix.dll through
# its import library and once on the static library, then run under wine.
# usage: windows_host.sh <build dir> <c++ compiler> <source dir> <emulator>
set -eu
build=$1 cxx=$2 src=$3 wine=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tavorix.exe bin/tavorix.dll lib/libtavorix.dll.a lib/libtavorix.a include/tavorix/echiquier.h; do
  test -f "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done
want="0 rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -"

"$cxx" -std=c++20 -static -I"$prefix/include" "$src/tests/host/host_program.cpp" -L"$prefix/lib" \
  -ltavorix.dll -o "$prefix/bin/host_dll.exe"
got=$(WINEDEBUG=-all "$wine" "$prefix/bin/host_dll.exe" 2>/dev/null | tr -d '\r')
[ "$got" = "$want" ] || { echo "dll: got '$got'"; exit 1; }

extra=""
[ -f "$prefix/lib/libgaviotatb_source.a" ] && extra="$prefix/lib/libgaviotatb_source.a -lz"
# shellcheck disable=SC2086
"$cxx" -std=c++20 -static -I"$prefix/include" "$src/tests/host/host_program.cpp" "$prefix/lib/libtavorix.a" \
  $extra -pthread -o "$prefix/bin/host_static.exe"
got=$(WINEDEBUG=-all "$wine" "$prefix/bin/host_static.exe" 2>/dev/null | tr -d '\r')
[ "$got" = "$want" ] || { echo "static: got '$got'"; exit 1; }

# The DLL exports the classes and hides the engine's internals.
objdump=${cxx%g++*}objdump
if command -v "$objdump" >/dev/null; then
  "$objdump" -p "$prefix/bin/tavorix.dll" >"$prefix/exports"
  grep -q CEchiquier "$prefix/exports" || { echo "CEchiquier not exported"; exit 1; }
  if grep -q " table_deplacements" "$prefix/exports"; then echo "internal tables are exported"; exit 1; fi
fi
echo "Windows host program built and ran under wine against the installed DLL and static library"
