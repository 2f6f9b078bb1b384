#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz (or $FUZZ_BUILD_DIR) and runs
# each for SECONDS, two at a time, at low priority:
#   sh fuzz/run.sh SECONDS [TARGET...]
# New inputs go to build-fuzz/corpus/<target>; the seeds in fuzz/corpus and,
# for the readers, the sample files in examples/ are read as well. An input
# that fails is saved under build-fuzz/artifacts/<target>/ and the script
# exits non-zero; keep it under fuzz/regressions/<target>/ once fixed.
set -eu
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:?usage: sh fuzz/run.sh SECONDS [TARGET...]}
shift
TARGETS=${*:-"zap2it silicondust sage_scan properties lineup views"}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHANXREF_BUILD_FUZZ=ON \
  -DCHANXREF_BUILD_GUI=OFF -DCHANXREF_BUILD_TESTS=OFF -DCHANXREF_SANITIZE=address,undefined >/dev/null
for target in $TARGETS; do
  nice -n 10 cmake --build "$BUILD" -j 2 --target "fuzz_$target"
done

run_one() {
  target=$1
  mkdir -p "$BUILD/corpus/$target" "$BUILD/artifacts/$target" "$BUILD/logs"
  max_len=8192
  [ "$target" = views ] && max_len=40000
  seeds="fuzz/corpus/$target"
  case $target in zap2it|silicondust|sage_scan|properties) seeds="$seeds examples" ;; esac
  # shellcheck disable=SC2086
  if nice -n 10 "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=$max_len \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -dict="fuzz/dict/$target.dict" \
      -artifact_prefix="$BUILD/artifacts/$target/" "$BUILD/corpus/$target" $seeds \
      >"$BUILD/logs/$target.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/logs/$target.log")
    echo "fuzz $target: ${SECONDS_PER_TARGET}s, ${runs:-?} executions, no failure"
  else
    echo "fuzz $target: FAILED, see $BUILD/logs/$target.log and $BUILD/artifacts/$target/" >&2
    tail -n 30 "$BUILD/logs/$target.log" >&2
    return 1
  fi
}

status=0
set -- $TARGETS
while [ $# -gt 0 ]; do
  first=$1
  shift
  if [ $# -gt 0 ]; then
    second=$1
    shift
    run_one "$first" & pid=$!
    run_one "$second" || status=1
    wait "$pid" || status=1
  else
    run_one "$first" || status=1
  fi
done
exit $status
