#!/bin/sh
# An engine that dies when first asked to move, then, started again, is a
# sound one: phalanx for xboard, stockfish for UCI. The file given marks
# the first death.
# usage: dying_engine.sh xboard|uci <marker file>
protocol=$1 marker=$2
if [ -e "$marker" ]; then
  [ "$protocol" = uci ] && exec /usr/games/stockfish
  exec /usr/games/phalanx -l-
fi
: >"$marker"
ulimit -c 0
trap '' INT TERM
while read -r line; do
  case $protocol:$line in
    xboard:protover*) echo 'feature myname="Dying" ping=1 setboard=0 usermove=1 sigint=0 sigterm=0 variants="normal" done=1' ;;
    xboard:ping*) echo "pong ${line#ping }" ;;
    xboard:go|xboard:usermove*) exit 3 ;;
    uci:uci) echo "id name Dying"; echo "uciok" ;;
    uci:isready) echo "readyok" ;;
    uci:go*) kill -ABRT $$ ;;
    *:quit) exit 0 ;;
  esac
done
