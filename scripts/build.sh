#!/usr/bin/env bash
# Configures and builds the project (plain: no sanitizer). BUILD_DIR and CMAKE_ARGS may be set;
# CMAKE_ARGS also reach a build folder configured before (CI passes -DSKARROW_WERROR=ON through
# it).
#   scripts/build.sh [TARGET...]    (default: everything)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build_dir=${BUILD_DIR:-"$root/build"}
if [ ! -f "$build_dir/build.ninja" ] || [ -n "${CMAKE_ARGS:-}" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja ${CMAKE_ARGS:-}
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
