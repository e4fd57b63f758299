#!/usr/bin/env bash
# Builds the game and runs it headless on the sample data in Data/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
build_dir=${BUILD_DIR:-"$root/build"}
cd "$build_dir/run"
exec ./Skarrow "$@"
