#!/bin/sh
# One timed run of a built fuzz target, the test that `ctest --preset fuzz`
# runs for each target (fuzz/run.sh picks the targets and the time):
#   FUZZ_SECONDS=N sh fuzz/run_target.sh TARGET FUZZER BUILD_DIR
# from the source folder. New inputs go to BUILD_DIR/corpus/TARGET; the seeds
# in fuzz/corpus and, for the readers, the sample files in examples/ and
# examples/today/ are read as well. An input that fails is saved under
# BUILD_DIR/artifacts/TARGET/.
set -eu
target=$1 fuzzer=$2 build=$3
seconds=${FUZZ_SECONDS:-20}
mkdir -p "$build/corpus/$target" "$build/artifacts/$target" "$build/logs"
log=$build/logs/$target.log
max_len=8192
[ "$target" = views ] && max_len=40000
seeds="fuzz/corpus/$target"
case $target in zap2it|silicondust|sage_scan|properties|xmltv|scan_log) seeds="$seeds examples examples/today" ;; esac
# shellcheck disable=SC2086
if nice -n 10 "$fuzzer" -max_total_time="$seconds" -max_len=$max_len \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -dict="fuzz/dict/$target.dict" \
    -artifact_prefix="$build/artifacts/$target/" "$build/corpus/$target" $seeds >"$log" 2>&1; then
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz $target: ${seconds}s, ${runs:-?} executions, no failure"
else
  echo "fuzz $target: FAILED, see $log and $build/artifacts/$target/" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
