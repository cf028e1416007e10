#!/bin/sh
# Installs the Debian packages the build needs when they are missing.
# usage: tools/install_deps.sh run|test|match|windows
set -eu
windows="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine googletest"
case "${1:-run}" in
  run) pkgs="cmake make g++ libgaviotatb-dev gaviotatb polyglot gnuchess-book" ;;
  test) pkgs="cmake make g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev libgaviotatb-dev gaviotatb stockfish xboard xvfb xauth phalanx polyglot nodejs gnuchess-book dpkg-dev groff-base pgn-extract" ;;
  # The engines and the interface tools/match.sh plays them in.
  match) pkgs="xboard xvfb xauth polyglot pgn-extract phalanx hoichess sjeng glaurung toga2 gnuchess" ;;
  windows) pkgs="cmake make tar $windows" ;;
  *) echo "usage: $0 run|test|match|windows" >&2; exit 2 ;;
esac

# Gaviota's source for the Windows build comes from Debian's source package:
# apt-get source needs deb-src entries, made from the machine's own ones.
if [ "${1:-run}" = windows ] && [ "$(id -u)" -eq 0 ] && ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >/etc/apt/sources.list.d/tavorix-deb-src.sources
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/tavorix-deb-src.list
  fi
  apt-get update -qq || true
fi

missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# The UCI client tests install node-uci with npm: any npm will do (some
# Node.js builds carry their own).
[ "${1:-run}" = test ] && ! command -v npm >/dev/null 2>&1 && missing="$missing npm"
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "missing Debian packages:$missing" >&2
  echo "install them with: sudo apt-get install$missing" >&2
  exit 1
fi
