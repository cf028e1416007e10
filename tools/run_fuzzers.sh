#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds, starting from the seeds in fuzz/corpus/<target>/.
# Usage: tools/run_fuzzers.sh <seconds> [build dir] [target...]
# Prints, per target, the inputs executed and whether the run was clean.
# New inputs go to <build dir>/fuzz-work/<target>/corpus, faults to .../artifacts.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 <seconds> [build dir] [target...]" >&2
  exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-fuzz}
[ $# -ge 2 ] && shift 2 || shift 1
mkdir -p "$build"
build=$(cd "$build" && pwd)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DTAVORIX_BUILD_FUZZ=ON \
  -DTAVORIX_BUILD_TESTS=OFF -DTAVORIX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target fuzzers >/dev/null

if [ $# -gt 0 ]; then
  targets=$*
else
  targets=$(cd "$root/fuzz" && ls *_fuzz_*.cpp | sed 's/\.cpp$//')
fi

status=0
for t in $targets; do
  work=$build/fuzz-work/$t
  rm -rf "$work/artifacts"
  mkdir -p "$work/corpus" "$work/artifacts"
  seeds=$root/fuzz/corpus/$t
  dict=
  [ -f "$root/fuzz/$t.dict" ] && dict=-dict=$root/fuzz/$t.dict
  log=$work/log
  set +e
  # The new inputs go to the first folder; the committed seeds are only read.
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" $dict \
    "$work/corpus" "$seeds" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  faults=$(ls "$work/artifacts" | wc -l)
  if [ "$rc" -eq 0 ] && [ "$faults" -eq 0 ]; then
    verdict=clean
  else
    verdict="FAULT (exit $rc, $faults artifact(s) in $work/artifacts, log $log)"
    status=1
  fi
  printf '%-22s %12s inputs in %ss  %s\n' "$t" "${runs:-?}" "$seconds" "$verdict"
done
exit $status
