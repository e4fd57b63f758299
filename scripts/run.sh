#!/usr/bin/env bash
# Builds the game (the program and its data alone, plain) and runs it headless on the sample
# data in Data/: the company logos, the main menu, then the sample mission flown by the player
# under the input plan SKARROW_INPUT_PLAN (Data/InputPlans/SampleMission.txt unless set), back to
# the menu and the quit from it. The engine clock steps SKARROW_FRAME_STEP seconds a frame (a
# 60th unless set; 0 follows real time), so the run plays the same on a busy or stalled machine
# as on a quiet one; the run ends at the latest after SKARROW_MAX_SECONDS seconds on that clock
# (300 unless this or SKARROW_MAX_FRAMES is set).
# The player's settings are build/run/Config.xml, copied from Data/Config.xml only when it is
# missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" Skarrow
build_dir=${BUILD_DIR:-"$root/build"}
if [ -z "${SKARROW_MAX_SECONDS:-}" ] && [ -z "${SKARROW_MAX_FRAMES:-}" ]; then
  export SKARROW_MAX_SECONDS=300
fi
export SKARROW_FRAME_STEP=${SKARROW_FRAME_STEP:-0.0166666667}
export SKARROW_INPUT_PLAN=${SKARROW_INPUT_PLAN:-"$root/Data/InputPlans/SampleMission.txt"}
cd "$build_dir/run"
exec ./Skarrow "$@"
