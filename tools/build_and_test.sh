#!/bin/sh
# Builds and runs every test: an optimised build with assertions, then an
# address + undefined-behaviour sanitizer build and a thread sanitizer build.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/tools/install_deps.sh" test
jobs=$(nproc)

run_suite() {  # build dir, extra cmake arguments...
  build=$1; shift
  cmake -S "$root" -B "$build" "$@" >/dev/null
  # The UCI client library the tests drive the engine with, in the build tree.
  [ -f "$build/node-uci/node_modules/node-uci/package.json" ] ||
    npm install --prefix "$build/node-uci" --no-audit --no-fund --loglevel=error node-uci@1.3.4
  cmake --build "$build" -j"$jobs"
  (cd "$build" && ctest --output-on-failure -j"$jobs")
}

# Assertions stay on (the board checks itself after every move).
run_suite "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DTAVORIX_SANITIZER=address,undefined -DTAVORIX_BUILD_BENCH=OFF
run_suite "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DTAVORIX_SANITIZER=thread -DTAVORIX_BUILD_BENCH=OFF
# The Windows programs, cross-built with mingw-w64, and the test suite run
# on them under wine.
sh "$root/tools/build_windows.sh" test "$root/build-windows"
# A short fuzzing pass keeps the fuzz targets building and clean; long runs
# are tools/run_fuzzers.sh <seconds>. Its temporary folder is its own and
# must be left empty, as the test suites' is (their last test checks it).
fuzz_tmp=$root/build-fuzz/tmp
rm -rf "$fuzz_tmp"
mkdir -p "$fuzz_tmp"
TMPDIR=$fuzz_tmp sh "$root/tools/run_fuzzers.sh" 10 "$root/build-fuzz"
left=$(ls -A "$fuzz_tmp")
[ -z "$left" ] || { echo "the fuzzing pass left in $fuzz_tmp:"; echo "$left"; exit 1; }
