#!/bin/sh
# An xboard engine that answers every move it is asked for with an illegal
# one (a rook's leap from a1 to h8), so that a match shows a fault.
trap '' INT TERM
forced=0
while read -r line; do
  case $line in
    protover*) echo 'feature myname="Illegal mover" ping=1 setboard=0 usermove=1 sigint=0 sigterm=0 variants="normal" done=1' ;;
    ping*) echo "pong ${line#ping }" ;;
    new) forced=0 ;;
    force) forced=1 ;;
    go) forced=0; echo "move a1h8" ;;
    usermove*) [ "$forced" -eq 0 ] && echo "move a1h8" ;;
    quit) exit 0 ;;
  esac
done
