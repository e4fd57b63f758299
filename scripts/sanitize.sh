#!/usr/bin/env bash
# Builds with a sanitizer preset and runs the tests under it.
#   scripts/sanitize.sh [asan|tsan|threads|all]    (default: asan)
#     asan     AddressSanitizer + UndefinedBehaviorSanitizer: every test (build-asan)
#     tsan     ThreadSanitizer: every test (build-tsan)
#     threads  ThreadSanitizer: only the tests that start threads (CTest label "threads", the
#              suites listed under THREADS in Tests/CMakeLists.txt), built with only what they
#              need (target SkarrowThreadTests); what CI runs
#     all      asan, then tsan
# The sanitizer options are the test presets' (CMakePresets.json): a fault stops the test
# with a stack trace. Extra options may be given in ASAN_OPTIONS, UBSAN_OPTIONS and
# TSAN_OPTIONS; they are appended, so they win. CMAKE_ARGS reach the configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-asan}
case "$which" in
  asan | tsan | threads) runs=("$which") ;;
  all) runs=(asan tsan) ;;
  *) echo "usage: scripts/sanitize.sh [asan|tsan|threads|all]" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh"
cd "$root"
for run in "${runs[@]}"; do
  preset=$run
  build_args=()
  test_args=()
  if [ "$run" = threads ]; then
    preset=tsan
    build_args=(--target SkarrowThreadTests)
    test_args=(--label-regex '^threads$')
  fi
  echo "== $run: configure and build"
  cmake --preset "$preset" ${CMAKE_ARGS:-} >/dev/null
  cmake --build --preset "$preset" --parallel "$(nproc)" "${build_args[@]}"
  echo "== $run: tests"
  ctest --preset "$preset" --parallel "$(nproc)" "${test_args[@]}"
done
