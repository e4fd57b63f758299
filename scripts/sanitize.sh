#!/usr/bin/env bash
# Builds with a sanitizer preset and runs every test under it.
#   scripts/sanitize.sh [asan|tsan|all]    (default: asan)
#     asan  AddressSanitizer + UndefinedBehaviorSanitizer (build-asan)
#     tsan  ThreadSanitizer (build-tsan)
# The sanitizer options are the test presets' (CMakePresets.json): a fault stops the test
# with a stack trace. Extra options may be given in ASAN_OPTIONS, UBSAN_OPTIONS and
# TSAN_OPTIONS; they are appended, so they win.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-asan}
case "$which" in
  asan | tsan) presets=("$which") ;;
  all) presets=(asan tsan) ;;
  *) echo "usage: scripts/sanitize.sh [asan|tsan|all]" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh"
cd "$root"
for preset in "${presets[@]}"; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$(nproc)"
  echo "== $preset: tests"
  ctest --preset "$preset" --parallel "$(nproc)"
done
