#!/bin/sh
# Perft speed of our generator beside stockfish's "go perft", interleaved in
# one run so that both see the same machine load. Prints the median of each.
# usage: tools/compare_perft_speed.sh <build dir> [runs]
set -eu
build=${1:?build directory}
runs=${2:-5}
sf=$(command -v stockfish || echo /usr/games/stockfish)
[ -x "$sf" ] || { echo "stockfish not installed (apt-get install stockfish)"; exit 1; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
now() { date +%s.%N; }

measure() {  # name fen depth
  name=$1 fen=$2 depth=$3
  ours=$(mktemp) theirs=$(mktemp)
  i=0
  while [ $i -lt "$runs" ]; do
    t0=$(now); n=$("$build/perft" "$fen" "$depth" | awk '/^Nodes searched/ {print $3}'); t1=$(now)
    echo "$n $t0 $t1" | awk '{printf "%.0f\n", $1 / ($3 - $2)}' >>"$ours"
    t0=$(now)
    n=$(printf 'position fen %s\ngo perft %s\nquit\n' "$fen" "$depth" | "$sf" | awk '/^Nodes searched/ {print $3}')
    t1=$(now)
    echo "$n $t0 $t1" | awk '{printf "%.0f\n", $1 / ($3 - $2)}' >>"$theirs"
    i=$((i + 1))
  done
  a=$(median <"$ours"); b=$(median <"$theirs")
  echo "$name: tavorix $a nodes/s, stockfish $b nodes/s, ratio $(echo "$a $b" | awk '{printf "%.3f", $1 / $2}')"
  rm -f "$ours" "$theirs"
}

measure "initial position, depth 6" "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" 6
measure "kiwipete, depth 5" "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 5
