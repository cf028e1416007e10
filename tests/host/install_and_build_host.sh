#!/bin/sh
# Installs the build into a scratch prefix and builds a host program against
# the installed header and library, static and shared.
# usage: install_and_build_host.sh <build dir> <c++ compiler> <source dir>
set -eu
build=$1 cxx=$2 src=$3
. "$src/tests/support/script_traps.sh"
prefix=$(mktemp -d)
at_exit 'rm -rf "$prefix"'
cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/include/tavorix/echiquier.h"
test -f "$prefix/lib/libtavorix.a"
test -f "$prefix/lib/libtavorix.so"
extra=""
if [ -f /usr/lib/libgaviotatb.so ] || [ -f /usr/lib/x86_64-linux-gnu/libgaviotatb.so ]; then extra="-lgaviotatb"; fi
want="0 rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -"

"$cxx" -std=c++20 -I"$prefix/include" "$src/tests/host/host_program.cpp" -L"$prefix/lib" \
  -Wl,-rpath,"$prefix/lib" -ltavorix -o "$prefix/host_shared"
got=$("$prefix/host_shared")
[ "$got" = "$want" ] || { echo "shared: got '$got'"; exit 1; }

"$cxx" -std=c++20 -I"$prefix/include" "$src/tests/host/host_program.cpp" "$prefix/lib/libtavorix.a" \
  $extra -pthread -o "$prefix/host_static"
got=$("$prefix/host_static")
[ "$got" = "$want" ] || { echo "static: got '$got'"; exit 1; }

# The shared library exports the classes and hides the engine's internals.
if command -v nm >/dev/null; then
  nm -D --defined-only "$prefix/lib/libtavorix.so" | grep -q CEchiquier
  if nm -D --defined-only "$prefix/lib/libtavorix.so" | grep -q " table_deplacements"; then
    echo "internal tables are exported"; exit 1
  fi
fi
echo "host program built and ran against the installed library"
