#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz (the preset "fuzz") and runs
# each for SECONDS, two at a time, at low priority, as the tests of that
# build (fuzz/run_target.sh):
#   sh fuzz/run.sh SECONDS [TARGET...]
# New inputs go to build-fuzz/corpus/<target>; the seeds in fuzz/corpus and,
# for the readers, the sample files in examples/ and examples/today/ are read
# as well. An input that fails is saved under build-fuzz/artifacts/<target>/
# and the script exits non-zero; keep it under fuzz/regressions/<target>/
# once fixed.
set -eu
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:?usage: sh fuzz/run.sh SECONDS [TARGET...]}
shift
command -v clang++ >/dev/null 2>&1 ||
  { echo "fuzz/run.sh: clang++ is missing (package clang; sh scripts/deps.sh installs it)" >&2; exit 1; }

cmake --preset fuzz >/dev/null
if [ $# -gt 0 ]; then
  targets="" pattern=""
  for target in "$@"; do
    targets="$targets fuzz_$target"
    pattern="$pattern|$target"
  done
  # shellcheck disable=SC2086
  nice -n 10 cmake --build --preset fuzz -j 2 --target $targets
  FUZZ_SECONDS=$SECONDS_PER_TARGET ctest --preset fuzz -j 2 -R "^fuzz\\.(${pattern#|})\$"
else
  nice -n 10 cmake --build --preset fuzz -j 2
  FUZZ_SECONDS=$SECONDS_PER_TARGET ctest --preset fuzz -j 2
fi
