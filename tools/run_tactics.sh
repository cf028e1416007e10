#!/bin/sh
# Runs the analyse tool on every position of tools/tactics.epd (one winning
# move each) for a number of seconds, and counts the positions solved.
# usage: tools/run_tactics.sh [build dir] [seconds] [classic|strong]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
secondes=${2:-5}
profil=
[ "${3:-classic}" = strong ] && profil=strong
total=0
resolus=0
while IFS=';' read -r fen attendu; do
  [ -n "$fen" ] || continue
  attendu=$(echo "$attendu" | tr -d ' ')
  total=$((total + 1))
  coup=$("$build/analyse" $profil "$fen" 60 "$secondes" | awk '/^bestmove/ {print $2}')
  if [ "$coup" = "$attendu" ]; then
    resolus=$((resolus + 1))
    echo "ok    $attendu  $fen"
  else
    echo "MISS  $coup (expected $attendu)  $fen"
  fi
done < "$root/tools/tactics.epd"
echo "solved $resolus of $total in $secondes s each"
