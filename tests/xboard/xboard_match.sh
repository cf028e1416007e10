#!/bin/sh
# A real interface: Debian's xboard, on a virtual X server, plays a two-game
# match between the engine and Debian's phalanx at 10 s + 0.1 s a move, and
# keeps the games (PGN) and its log of the engines' traffic.
# usage: xboard_match.sh <engine binary> <output folder>
# Fails when fewer than two games are saved, when a game ends on the
# engine's illegal move, false claim, time forfeit or crash, or when the log
# shows the engine answering a line with "Error" or "Illegal move".
set -eu
engine=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/script_traps.sh"
xboard=/usr/games/xboard
phalanx=/usr/games/phalanx
for tool in "$xboard" "$phalanx" /usr/bin/xvfb-run /usr/bin/xauth; do
  [ -x "$tool" ] || { echo "missing $tool (tools/install_deps.sh test installs it)"; exit 1; }
done

mkdir -p "$out"
rm -rf "$out/home" "$out/games.pgn" "$out/xboard.debug" "$out/xboard.out"
pgn=$out/games.pgn log=$out/xboard.debug
# xboard's home is scratch.
home=$(mktemp -d "${TMPDIR:-/tmp}/tavorix-xboard-home.XXXXXX")
at_exit 'rm -rf "$home"'

# Engines by full path (a bare name that is not found stops xboard on an error
# dialog); without -autoCallFlag nobody calls a flag and a lost game on time
# never ends. xboard charges the time it spends animating a move (tens of
# milliseconds here) to the engines' clocks: -xanimate turns it off. The
# settings and the home folder are the match's own.
status=0
run_stoppable env HOME="$home" timeout 600 xvfb-run -a "$xboard" \
  -fcp "$engine" -fd "$out" -scp "$phalanx -l-" -sd "$out" \
  -matchGames 2 -tc 0:10 -inc 0.1 -autoCallFlag true \
  -saveGameFile "$pgn" -debug -nameOfDebugFile "$log" \
  -popupExitMessage false -saveSettingsOnExit false -soundMove "" -xanimate \
  >"$out/xboard.out" 2>&1 || status=$?
cat "$out/xboard.out"
[ "$status" -eq 0 ] || { echo "xboard ended with status $status"; exit 1; }
[ -f "$pgn" ] || { echo "no game saved"; exit 1; }

# One line per game: the engine's colour, the result and how it ended.
summary=$(awk '
  /^\[White "/ { white = $0; text = ""; next }
  /^\[Result "/ { result = $2; gsub(/[]"]/, "", result); next }
  /^\[/ { next }
  {
    text = text " " $0
    if ($0 ~ /(^| )(1-0|0-1|1\/2-1\/2|\*)$/) {
      # The last comment, which may run over lines, is how the game ended.
      why = text; sub(/^.*\{/, "", why); sub(/\}.*$/, "", why)
      colour = (white ~ /Tavorix/) ? "white" : "black"
      printf "%s %s %s\n", colour, result, why
      text = ""
    }
  }' "$pgn")
echo "$summary"
games=$(printf '%s\n' "$summary" | grep -c . || true)
[ "$games" -ge 2 ] || { echo "only $games game(s) saved"; exit 1; }

fail=0
printf '%s\n' "$summary" | while read -r colour result why; do
  lost=0
  { [ "$colour" = white ] && [ "$result" = 0-1 ]; } && lost=1
  { [ "$colour" = black ] && [ "$result" = 1-0 ]; } && lost=1
  if [ "$lost" -eq 1 ]; then
    case "$why" in
      *Forfeit*|*False*|*"on time"*|*exited*|*crash*) echo "lost on: $why"; exit 1 ;;
    esac
  fi
done || fail=1

if grep -E "<first *: *(Error|Illegal move)" "$log"; then fail=1; fi
if grep -E "exited unexpectedly" "$out/xboard.out" "$log"; then fail=1; fi
[ "$fail" -eq 0 ] || { echo "see $pgn and $log"; exit 1; }
echo "match played: $pgn, $log"
