#!/bin/sh
# The engine in UCI mode behind Debian's polyglot (which turns a UCI engine
# into an xboard one), inside Debian's xboard on a virtual X server: a
# two-game match against phalanx at 10 s + 0.1 s, checked as the xboard
# match is (tests/xboard/xboard_match.sh plays and judges it).
# usage: polyglot_match.sh <engine binary> <output folder>
# Also fails when polyglot's log shows the engine refusing a line it was sent.
set -eu
engine=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/script_traps.sh"
polyglot=/usr/games/polyglot
[ -x "$polyglot" ] || { echo "missing $polyglot (tools/install_deps.sh test installs it)"; exit 1; }

mkdir -p "$out"
rm -f "$out/polyglot.log"
ini=$out/tavorix-uci.ini
# The name the games carry, the engine and its folder, polyglot's log of the
# UCI traffic; no book of polyglot's own, no resigning on the engine's behalf.
cat >"$ini" <<INI
[PolyGlot]
EngineName = Tavorix
EngineDir = $out
EngineCommand = $engine
Log = true
LogFile = $out/polyglot.log
Book = false
Resign = false
[Engine]
Hash = 16
INI

status=0
run_stoppable sh "$here/../xboard/xboard_match.sh" "$polyglot $ini" "$out" || status=$?
[ -f "$out/polyglot.log" ] || { echo "polyglot wrote no log"; exit 1; }
# The engine's own complaints reach polyglot as "info string" lines.
if grep -E "Engine->Adapter: info string (Unknown|Illegal|Bad|Missing|No such|go:|setoption|position)" \
    "$out/polyglot.log"; then
  echo "the engine refused a line polyglot sent: see $out/polyglot.log"
  exit 1
fi
echo "UCI traffic: $out/polyglot.log"
exit "$status"
