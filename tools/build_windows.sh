#!/bin/sh
# Cross-builds the Windows programs with Debian's mingw-w64: tavorix.exe,
# the tools, tavorix.dll with its import library, and the tablebase layer
# on Gaviota's source from Debian's source package (without it, no tables).
# With "test" it also builds the test suite and runs it under wine.
# usage: tools/build_windows.sh [build|test] [build dir]   (build-windows/)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-build}
build=${2:-$root/build-windows}
jobs=${TAVORIX_JOBS:-$(nproc)}
case "$mode" in
  build) tests=OFF ;;
  test) tests=ON ;;
  *) echo "usage: $0 [build|test] [build dir]" >&2; exit 2 ;;
esac
sh "$root/tools/install_deps.sh" windows

if ! gtb=$(sh "$root/tools/fetch_gaviota_source.sh" "$build/gaviota-source"); then
  echo "building for Windows without tablebases" >&2
  gtb=""
fi
# Each wine start prints a note that wine32 is missing: harmless.
export WINEDEBUG=-all
# A wine folder of the build's own: its server is ours alone to start and
# end, whatever else runs wine on the machine.
mkdir -p "$build/wine"
export WINEPREFIX="$(cd "$build/wine" && pwd)"
# One wine server for the whole run: hundreds of short wine processes
# (test discovery, then the tests) would otherwise race its exit and start.
if command -v wineserver >/dev/null; then
  wineserver -k 2>/dev/null || true  # one left by an interrupted run
  wineserver -p
  trap 'wineserver -k 2>/dev/null || true' EXIT
  # The wine folder made or updated once, before programs start in parallel.
  wine cmd.exe /c exit >/dev/null 2>&1 || true
fi
start=$(date +%s)
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
  -DTAVORIX_BUILD_TESTS="$tests" -DTAVORIX_BUILD_BENCH=OFF -DTAVORIX_GAVIOTA_SOURCE="$gtb" >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
echo "Windows build in $(($(date +%s) - start)) s: $build/tavorix.exe"
if [ "$mode" = build ]; then
  # The search is the same program: its signature under wine.
  command -v wine >/dev/null || exit 0
  wine "$build/bench.exe" 2>/dev/null | tr -d '\r' | grep -x "Nodes searched: 19445575" ||
    { echo "bench.exe under wine: another signature" >&2; exit 1; }
  exit 0
fi
cd "$build"
# A failed test runs once more: the host's loader now and then asserts in
# _dl_fini as a wine process exits after its test has passed. A real fault
# fails both times.
ctest --output-on-failure -j"$jobs" --repeat until-pass:2
