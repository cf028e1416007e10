#!/bin/sh
# A UCI client library: npm's node-uci drives the engine through a short
# game (tests/uci/node_uci_game.js), and the engine's own rules, in xboard
# force mode, check every move it played.
# usage: node_uci_game.sh <engine binary> <output folder> <npm folder>
# The npm folder receives node-uci when it is not there yet.
set -eu
engine=$1 out=$2 npm_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/script_traps.sh"
for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "missing $tool (tools/install_deps.sh test installs it)"; exit 1; }
done
if [ ! -f "$npm_dir/node_modules/node-uci/package.json" ]; then
  mkdir -p "$npm_dir"
  npm install --prefix "$npm_dir" --no-audit --no-fund --loglevel=error node-uci@1.3.4
fi

mkdir -p "$out"
rm -f "$out/moves.txt"
cd "$out"
run_stoppable env NODE_PATH="$npm_dir/node_modules" timeout 600 node "$here/node_uci_game.js" "$engine" "$out/moves.txt"

# Replayed on a fresh board: no move may be refused.
{ echo force; tr ' ' '\n' <"$out/moves.txt" | grep .; echo quit; } | timeout 60 "$engine" >"$out/replay.out"
if grep -E "Illegal|Error" "$out/replay.out"; then
  echo "a move of the game is illegal: see $out/moves.txt"
  exit 1
fi
echo "game replayed: $(wc -w <"$out/moves.txt") moves"
