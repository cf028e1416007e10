#!/bin/sh
# Builds the engine (Release) and starts it in the repository root, where
# it reads tavorix.cfg. Extra arguments go to the engine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/tools/install_deps.sh" run
build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVORIX_BUILD_TESTS=OFF -DTAVORIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
cd "$root"
if [ -x "$build/tavorix" ]; then
  exec "$build/tavorix" "$@"
fi
exec "$build/perft" "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 5
