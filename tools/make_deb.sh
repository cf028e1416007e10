#!/bin/sh
# Builds the Debian package tavorix_<version>_<arch>.deb with dpkg-deb: the
# program in /usr/games, the library and its header, the manual page,
# xboard's engine entry, the package's configuration and an opening book made
# from Debian's gnuchess-book.
# usage: tools/make_deb.sh [output folder]   (build-deb/ by default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)
build="$out/build"
stage="$out/root"
jobs=${TAVORIX_JOBS:-$(nproc)}

for tool in dpkg-deb dpkg-shlibdeps gzip; do
  command -v "$tool" >/dev/null || { echo "make_deb: $tool missing (Debian packages dpkg, dpkg-dev, gzip)" >&2; exit 1; }
done
polyglot=$(command -v polyglot || echo /usr/games/polyglot)
source_book=/usr/share/games/gnuchess/book.bin
if [ ! -x "$polyglot" ] || [ ! -f "$source_book" ]; then
  echo "make_deb: the book is made with polyglot from gnuchess-book: apt-get install polyglot gnuchess-book" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTAVORIX_INSTALL_BINDIR=games -DTAVORIX_BUILD_TESTS=OFF -DTAVORIX_BUILD_BENCH=OFF >/dev/null
if ! grep -q '^GAVIOTA_LIBRARY:FILEPATH=/' "$build/CMakeCache.txt"; then
  echo "make_deb: the package probes tablebases: apt-get install libgaviotatb-dev" >&2
  exit 1
fi
cmake --build "$build" -j"$jobs" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" >/dev/null
data="$stage/usr/share/games/tavorix"
test -x "$stage/usr/games/tavorix" && test -f "$data/tavorix.cfg"

# The book, both colours of gnuchess-book's lines, made by the program built.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$polyglot" dump-book -bin "$source_book" -color white -out "$work/white.txt" >/dev/null
"$polyglot" dump-book -bin "$source_book" -color black -out "$work/black.txt" >/dev/null
"$build/make_book" -o "$data/Ombrel.bo1" --lines "$work/white.txt" --lines "$work/black.txt" >/dev/null

gzip -9n "$stage/usr/share/man/man6/tavorix.6"
doc="$stage/usr/share/doc/tavorix"
mkdir -p "$doc"
gzip -9nc "$root/README.md" >"$doc/README.md.gz"
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage/usr/games/tavorix"

# Dependencies as Debian computes them from the libraries the files link.
mkdir -p "$work/debian" "$stage/DEBIAN"
printf 'Source: tavorix\n\nPackage: tavorix\nArchitecture: any\n' >"$work/debian/control"
libs=$(find "$stage/usr/lib" -name 'libtavorix.so.*' -type f)
depends=$(cd "$work" && dpkg-shlibdeps -O -e"$stage/usr/games/tavorix" $(printf ' -e%s' $libs) 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
case "$depends" in
  *libgaviotatb1*) ;;
  *) echo "make_deb: the dependencies found lack libgaviotatb1: $depends" >&2; exit 1 ;;
esac
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)

cat >"$stage/DEBIAN/control" <<CONTROL
Package: tavorix
Version: $version
Architecture: $arch
Section: games
Priority: optional
Maintainer: The Tavorix developers <tavorix@localhost>
Installed-Size: $size
Depends: $depends
Suggests: gaviotatb, xboard | polyglot
Description: chess engine for xboard, WinBoard and UCI interfaces
 Tavorix plays chess through the xboard/WinBoard protocol (1 and 2) and
 UCI: an interface such as xboard starts it and drives it. It searches
 with iterative deepening, a transposition table, null move and
 quiescence, answers known openings from its book (made from
 gnuchess-book) and probes Gaviota endgame tablebases.
 .
 The package also holds the engine as a library, libtavorix, with its
 header, for programs of your own.
CONTROL
# The shared library is in the linker's search path.
echo "activate-noawait ldconfig" >"$stage/DEBIAN/triggers"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/triggers"
(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k2 >DEBIAN/md5sums)
chmod 644 "$stage/DEBIAN/md5sums"

deb="$out/tavorix_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
