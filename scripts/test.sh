#!/bin/sh
# Builds everything and runs every test: the normal build, then the whole
# suite again under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, then a 20-second run of every fuzz target (clang). Each
# step is a preset of CMakePresets.json. Installs what is missing first
# (scripts/deps.sh); a test whose tool is missing fails and names it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
JOBS=$(nproc)

for preset in default asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
  ctest --preset "$preset" -j "$JOBS"
done

sh fuzz/run.sh 20
