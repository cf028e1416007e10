#!/bin/sh
# The match tool on two short games against phalanx (a score, an Elo line, no
# fault), then two games against an engine that plays an illegal move (both
# faults reported with their games), then a sequential test against it that
# stops long before its most games, then a match stopped by a signal after
# its first game (the games so far reported, no xboard left running), then,
# for each protocol, an engine that dies in the first game (its death
# reported with that game, the match going on; a UCI engine's death hangs
# xboard, which must not hang the match).
# usage: match_test.sh <engine binary> <output folder>
set -eu
engine=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
match=$here/../../tools/match.sh
mkdir -p "$out"

sh "$match" -n 2 -c 2 -tc 5+0.05 -names Tavorix,Phalanx -o "$out/phalanx" "$engine" "/usr/games/phalanx -l-" \
  >"$out/phalanx.txt" 2>&1 || { cat "$out/phalanx.txt"; echo "the match was not played"; exit 1; }
cat "$out/phalanx.txt"
grep -q '^Tavorix vs Phalanx at 5+0.05: 2 games of 2$' "$out/phalanx.txt" || { echo "not two games"; exit 1; }
wld=$(sed -n 's/.*(W\/L\/D \([0-9]*\)\/\([0-9]*\)\/\([0-9]*\)).*/\1 \2 \3/p' "$out/phalanx.txt")
set -- $wld
[ $# -eq 3 ] && [ $(($1 + $2 + $3)) -eq 2 ] || { echo "wins, losses and draws do not add up to 2"; exit 1; }
grep -q '^Elo difference: ' "$out/phalanx.txt" || { echo "no Elo line"; exit 1; }
grep -q '^faults: none$' "$out/phalanx.txt" || { echo "a fault in a match of sound engines"; exit 1; }
[ "$(grep -c '^\[Result ' "$out/phalanx/games.pgn")" -eq 2 ] || { echo "games.pgn does not hold two games"; exit 1; }

sh "$match" -n 2 -c 1 -tc 5+0.05 -names Tavorix,Faulty -o "$out/faulty" "$engine" "sh $here/illegal_mover.sh" \
  >"$out/faulty.txt" 2>&1 || { cat "$out/faulty.txt"; echo "the match was not played"; exit 1; }
cat "$out/faulty.txt"
grep -q '(W/L/D 2/0/0)' "$out/faulty.txt" || { echo "the illegal moves did not lose"; exit 1; }
for game in 1 2; do
  grep -q "^fault: game $game (.*): illegal move: " "$out/faulty.txt" || { echo "game $game: no fault reported"; exit 1; }
done

sh "$match" -n 40 -c 2 -tc 5+0.05 -sprt 0,200 -names Tavorix,Faulty -o "$out/sequential" "$engine" \
  "sh $here/illegal_mover.sh" >"$out/sequential.txt" 2>&1 || { cat "$out/sequential.txt"; echo "the match was not played"; exit 1; }
cat "$out/sequential.txt"
played=$(sed -n 's/^Tavorix vs Faulty at 5+0.05: \([0-9]*\) games of 40$/\1/p' "$out/sequential.txt")
[ -n "$played" ] && [ "$played" -ge 2 ] && [ "$played" -lt 20 ] || { echo "the test did not stop early"; exit 1; }
grep -q '^sequential test of 0 against 200 Elo: LLR .*, stopped: the difference is 200 or more$' "$out/sequential.txt" ||
  { echo "no decision for the engine that wins every game"; exit 1; }
# Every game counted was a forfeit, and a game the stop cut short is no fault.
[ "$(grep -c '^fault: .*: illegal move: ' "$out/sequential.txt")" -eq "$played" ] || { echo "faults do not match the games"; exit 1; }
! grep -q 'crash or unfinished' "$out/sequential.txt" || { echo "the stop was reported as a fault"; exit 1; }

rm -rf "$out/signal"
sh "$match" -n 40 -c 1 -tc 5+0.05 -names Tavorix,Faulty -o "$out/signal" "$engine" "sh $here/illegal_mover.sh" \
  >"$out/signal.txt" 2>&1 &
pid=$!
waited=0
until grep -q '^\[Result ' "$out/signal/games.pgn" 2>/dev/null; do
  [ "$waited" -lt 120 ] || { kill "$pid"; echo "no game ended"; exit 1; }
  sleep 1
  waited=$((waited + 1))
done
kill -TERM "$pid"
wait "$pid" || { cat "$out/signal.txt"; echo "the stopped match reported nothing"; exit 1; }
cat "$out/signal.txt"
grep -q '^match.sh: stopped by a signal$' "$out/signal.txt" || { echo "the stop was not reported"; exit 1; }
played=$(sed -n 's/^Tavorix vs Faulty at 5+0.05: \([0-9]*\) games of 40$/\1/p' "$out/signal.txt")
[ -n "$played" ] && [ "$played" -ge 1 ] && [ "$played" -lt 40 ] || { echo "the games so far were not reported"; exit 1; }
! grep -q 'crash or unfinished' "$out/signal.txt" || { echo "the game cut short was reported as a fault"; exit 1; }
! pgrep -f "$out/signal/match.trn" >/dev/null || { echo "an xboard was left running"; exit 1; }

for protocol in xboard uci; do
  # the engine's prefix, the games counted, what the fault says
  case $protocol in
    xboard) prefix="" counted=2 says="Error writing" ;;
    uci) prefix="uci:" counted=1 says="child terminated with signal 6" ;;
  esac
  rm -rf "$out/dying-$protocol" "$out/dying-$protocol.marker"
  began=$(date +%s)
  sh "$match" -n 2 -c 1 -tc 5+0.05 -names Tavorix,Dying -o "$out/dying-$protocol" "$engine" \
    "${prefix}sh $here/dying_engine.sh $protocol $out/dying-$protocol.marker" >"$out/dying-$protocol.txt" 2>&1 ||
    { cat "$out/dying-$protocol.txt"; echo "$protocol: the match was not played"; exit 1; }
  took=$(($(date +%s) - began))
  cat "$out/dying-$protocol.txt"
  # Two games take well under a minute; a hung game would hold the match for minutes.
  [ "$took" -lt 240 ] || { echo "$protocol: the match took $took s"; exit 1; }
  grep -q "^Tavorix vs Dying at 5+0.05: $counted games of 2$" "$out/dying-$protocol.txt" ||
    { echo "$protocol: not $counted games counted"; exit 1; }
  [ "$(grep -c '^fault: ' "$out/dying-$protocol.txt")" -eq 1 ] || { echo "$protocol: not one fault"; exit 1; }
  grep -q "^fault: game 1 (.*): crash or unfinished: .*$says" "$out/dying-$protocol.txt" ||
    { echo "$protocol: the death was not reported with its game"; exit 1; }
  ! pgrep -f "$out/dying-$protocol/match.trn" >/dev/null || { echo "$protocol: an xboard was left running"; exit 1; }
done
echo "match tool: scores, faults, the sequential test, a stop and dying engines reported"
