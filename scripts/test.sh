#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
build_dir=${BUILD_DIR:-"$root/build"}
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
