#!/bin/sh
# Fetches Gaviota's source from Debian's source package gaviotatb (apt-get
# source) into a folder and prints the folder of its gtb-probe.c. Nothing of
# it is kept in the repository. Exits 1, saying why, when it cannot be had.
# usage: tools/fetch_gaviota_source.sh <folder>
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"
found=$(ls -d gaviotatb-*/ 2>/dev/null | head -n 1)
if [ -n "$found" ] && [ -f "$found/gtb-probe.c" ]; then
  (cd "$found" && pwd)
  exit 0
fi
# The upstream tarball is all the build needs; Debian's own patches are for
# its Linux library.
apt-get source --download-only -qq gaviotatb >apt-source.log 2>&1 || true
tarball=$(ls gaviotatb_*.orig.tar.* 2>/dev/null | head -n 1)
if [ -z "$tarball" ]; then
  echo "Gaviota source not fetched (apt-get source gaviotatb needs deb-src entries; see $dir/apt-source.log)" >&2
  exit 1
fi
tar xf "$tarball"
found=$(ls -d gaviotatb-*/ 2>/dev/null | head -n 1)
[ -n "$found" ] && [ -f "$found/gtb-probe.c" ] || { echo "no gtb-probe.c in $tarball" >&2; exit 1; }
(cd "$found" && pwd)
