#!/bin/sh
# Nodes per second as the two front ends report them, on the same positions
# and the same table: UCI's "info ... nps" (the search's totals after "stop")
# beside protocol 2's analysis ("stat01": nodes over centiseconds), each after
# the same number of seconds of search. The positions are ones no search
# ends early on (a mate found ends an analysis, and "stat01" then counts the
# idle time).
# usage: tools/compare_uci_nps.sh [build dir] [seconds]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
secs=${2:-5}
[ -x "$build/tavorix" ] || { echo "no engine at $build/tavorix" >&2; exit 2; }
engine=$(cd "$build" && pwd)/tavorix
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '%-72s %12s %12s\n' "position" "uci nps" "xboard nps"
while read -r fen; do
  uci=$({
    printf 'uci\nsetoption name Hash value 13\nposition fen %s\ngo infinite\n' "$fen"
    sleep "$secs"
    printf 'stop\nquit\n'
  } | "$engine" | awk '/^info / { for (i = 1; i < NF; i++) if ($i == "nps") n = $(i + 1) } END { print n }')
  xboard=$({
    printf 'xboard\nprotover 2\nmemory 13\nsetboard %s\npost\nanalyze\n' "$fen"
    sleep "$secs"
    printf '.\nexit\nquit\n'
  } | "$engine" | awk '/^stat01:/ && $2 > 0 { printf "%d\n", $3 * 100 / $2 }')
  printf '%-72s %12s %12s\n' "$fen" "$uci" "$xboard"
done <<POSITIONS
rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1
r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8
r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10
8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1
8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1
POSITIONS
