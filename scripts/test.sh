#!/bin/sh
# Builds everything and runs every test: the normal build, then the whole
# suite again under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, then a short run of every fuzz target.
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCHANXREF_SANITIZE=address,undefined >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j "$JOBS"

# A short run of every fuzz target (built with clang, sanitizers on), when
# clang is there.
if command -v clang++ >/dev/null 2>&1; then
  sh fuzz/run.sh 20
fi
