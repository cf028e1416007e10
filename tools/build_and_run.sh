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
# The opening book, made once from the gnuchess-book lines (both colours).
if [ ! -f "$root/Ombrel.bo1" ]; then
  polyglot=$(command -v polyglot || echo /usr/games/polyglot)
  source_book=/usr/share/games/gnuchess/book.bin
  if [ -x "$polyglot" ] && [ -f "$source_book" ] && [ -x "$build/make_book" ]; then
    work=$(mktemp -d)
    "$polyglot" dump-book -bin "$source_book" -color white -out "$work/white.txt" >/dev/null
    "$polyglot" dump-book -bin "$source_book" -color black -out "$work/black.txt" >/dev/null
    "$build/make_book" -o "$root/Ombrel.bo1" --lines "$work/white.txt" --lines "$work/black.txt" >&2 ||
      echo "opening book not built: the engine runs without it" >&2
    rm -rf "$work"
  else
    echo "polyglot or gnuchess-book missing: the engine runs without an opening book" >&2
  fi
fi
if [ -x "$build/tavorix" ]; then
  exec "$build/tavorix" "$@"
fi
exec "$build/perft" "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 5
