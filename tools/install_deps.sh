#!/bin/sh
# Installs the Debian packages the build needs when they are missing.
# usage: tools/install_deps.sh run|test
set -eu
case "${1:-run}" in
  run) pkgs="cmake make g++ libgaviotatb-dev gaviotatb polyglot gnuchess-book" ;;
  test) pkgs="cmake make g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev libgaviotatb-dev gaviotatb stockfish xboard xvfb xauth phalanx polyglot nodejs gnuchess-book dpkg-dev groff-base" ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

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
