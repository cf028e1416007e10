#!/bin/sh
# Builds the Debian package, checks what it declares and holds, unpacks it
# into a scratch root with dpkg -x and plays from another folder: the
# program must find the package's configuration and book beside itself.
# usage: package_test.sh <source dir> <scratch dir>
set -eu
src=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$(sh "$src/tools/make_deb.sh" "$scratch/out" | tail -n 1)
version=$(sed -n 's/^project(tavorix VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$(basename "$deb")" = "tavorix_${version}_$(dpkg --print-architecture).deb" ] || fail "package name $deb"

# What the package declares.
[ "$(dpkg-deb -f "$deb" Package)" = tavorix ] || fail "Package field"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version field"
dpkg-deb -f "$deb" Depends | grep -q 'libgaviotatb1' || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q 'libstdc++6' || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Suggests | grep -q 'gaviotatb' || fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"

# What it holds, owned by root.
dpkg-deb -c "$deb" >"$scratch/contents"
for f in ./usr/games/tavorix ./usr/share/man/man6/tavorix.6.gz ./usr/share/games/plugins/xboard/tavorix.eng \
         ./usr/share/games/tavorix/tavorix.cfg ./usr/share/games/tavorix/Ombrel.bo1 \
         ./usr/include/tavorix/echiquier.h ./usr/include/tavorix/types.h ./usr/include/tavorix/liste_partie.h; do
  grep -q " $f\$" "$scratch/contents" || fail "$f not in the package"
done
grep -Eq ' \./usr/lib/[^ ]*/libtavorix\.so\.[0-9.]+$' "$scratch/contents" || fail "no shared library"
grep -Eq ' \./usr/lib/[^ ]*/libtavorix\.a$' "$scratch/contents" || fail "no static library"
grep -v ' root/root ' "$scratch/contents" && fail "files not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/games/tavorix$' "$scratch/contents" || fail "program mode"

root="$scratch/root"
dpkg -x "$deb" "$root"
[ "$(cat "$root/usr/share/games/plugins/xboard/tavorix.eng")" = "$(printf 'plugin spec 0.0\ntavorix\nchess')" ] ||
  fail "engine entry: $(cat "$root/usr/share/games/plugins/xboard/tavorix.eng")"
[ "$(wc -c <"$root/usr/share/games/tavorix/Ombrel.bo1")" -eq 983040 ] || fail "book size"
grep -q '^HASHTABLE=20$' "$root/usr/share/games/tavorix/tavorix.cfg" || fail "table size in tavorix.cfg"
grep -q '^TABLEBASE=/usr/share/gaviotatb/gtb4$' "$root/usr/share/games/tavorix/tavorix.cfg" || fail "tablebase folder"
# The manual page, without a warning from the formatter.
if command -v groff >/dev/null; then
  gzip -dc "$root/usr/share/man/man6/tavorix.6.gz" >"$scratch/tavorix.6"
  groff -man -Tutf8 -ww -P-cbou "$scratch/tavorix.6" >"$scratch/tavorix.txt" 2>"$scratch/groff.err"
  [ ! -s "$scratch/groff.err" ] || fail "manual page: $(cat "$scratch/groff.err")"
  for section in SYNOPSIS OPTIONS COMMANDS FILES; do
    grep -q "^$section" "$scratch/tavorix.txt" || fail "manual page without $section"
  done
fi

# From another folder, with an empty home: the package's files are found.
mkdir -p "$scratch/elsewhere" "$scratch/home"
cd "$scratch/elsewhere"
tavorix="$root/usr/games/tavorix"
run() { env -u XDG_CONFIG_HOME HOME="$scratch/home" "$tavorix" "$@"; }
run --help >help.txt
grep -q "^  tavorix.cfg *$root/usr/share/games/tavorix/tavorix.cfg\$" help.txt || fail "--help: $(cat help.txt)"
grep -q "^  Ombrel.bo1 *$root/usr/share/games/tavorix/Ombrel.bo1\$" help.txt || fail "--help: $(cat help.txt)"
[ "$(run --version)" = "Tavorix $version" ] || fail "--version"

# UCI shows the configuration read: the table of 2^20 entries is the Hash
# default (a table of the built-in 2^16 entries is 1 MB), and its folder.
printf 'uci\nquit\n' | run >uci.txt
hash=$(sed -n 's/^option name Hash type spin default \([0-9]*\) .*/\1/p' uci.txt)
[ -n "$hash" ] && [ "$hash" -ge 12 ] || fail "Hash default '$hash': $(cat uci.txt)"
grep -q '^option name GaviotaTbPath type string default /usr/share/gaviotatb/gtb4$' uci.txt || fail "GaviotaTbPath: $(cat uci.txt)"

# A short game of the engine against itself in protocol 2: each ping is
# answered after the move before it, so the next go plays the other side.
# The book holds 24 half-moves at most: the last moves are searched.
plies=30
{
  printf 'xboard\nprotover 2\nnew\nst 1\npost\n'
  i=1
  while [ "$i" -le "$plies" ]; do printf 'go\nping %d\n' "$i"; i=$((i + 1)); done
  printf 'quit\n'
} >game.in
run <game.in >game.out 2>game.err
[ ! -s game.err ] || fail "stderr: $(cat game.err)"
[ "$(grep -c '^move [a-h][1-8][a-h][1-8][qrbn]\{0,1\}$' game.out)" -eq "$plies" ] || fail "moves: $(cat game.out)"
[ "$(grep -c '^pong ' game.out)" -eq "$plies" ] || fail "pongs: $(cat game.out)"
# The first move comes from the book: no thinking line before it.
sed -n '/^feature .*done=1/,/^move /p' game.out | grep -Eq '^[0-9]+ +-?[0-9]+ ' &&
  fail "first move searched, not from the book: $(cat game.out)"
grep -Eq '^[0-9]+ +-?[0-9]+ +[0-9]+ +[0-9]+ ' game.out || fail "no move searched: $(cat game.out)"
grep -Eq '^(Illegal|Error)' game.out && fail "refused: $(cat game.out)"
echo "package $(basename "$deb") built, unpacked and played $plies half-moves from another folder"
