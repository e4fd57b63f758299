#!/usr/bin/env bash
# Builds everything and runs every test twice over (installs what it needs first):
#   1. under AddressSanitizer + UndefinedBehaviorSanitizer with clang (the asan preset,
#      build-asan): the faults of plain runs and the memory faults too;
#   2. plain with GCC, as the program ships (build, the folder scripts/build.sh and scripts/run.sh
#      use), so that what one compiler's code does and the other's does not shows.
# Both treat compiler warnings as errors. The sanitizer build compiles in unity batches; the plain
# build compiles each source on its own, as scripts/build.sh does, so that a source that builds
# only beside the others of its batch fails here. As in the sanitizer presets, the test sources
# compile unoptimised, which keeps a cold build within CI's time; the code under test keeps the
# build type's -O2. CMAKE_ARGS reach both configure steps. Each part's time is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
start=$SECONDS
"$root/scripts/sanitize.sh" asan
echo "== asan: $((SECONDS - start)) s"
start=$SECONDS
echo "== plain: configure and build"
CMAKE_ARGS="-DSKARROW_WERROR=ON -DSKARROW_UNITY=OFF -DSKARROW_TESTS=ON -DSKARROW_TEST_COMPILE_OPTIONS=-O0 ${CMAKE_ARGS:-}" \
  "$root/scripts/build.sh"
echo "== plain: tests"
ctest --test-dir "${BUILD_DIR:-"$root/build"}" --output-on-failure --parallel "$(nproc)"
echo "== plain: $((SECONDS - start)) s"
