#!/usr/bin/env bash
# Builds the game (the program and its data alone, plain) and runs it headless on the sample
# data in Data/. The headless engine ends the run after SKARROW_MAX_SECONDS seconds (60 unless
# this or SKARROW_MAX_FRAMES is set: the company logos, the main menu, then the sample mission
# flown by the player under the input plan SKARROW_INPUT_PLAN, Data/InputPlans/SampleMission.txt
# unless set, back to the menu and the quit from it).
# The player's settings are build/run/Config.xml, copied from Data/Config.xml only when it is
# missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" Skarrow
build_dir=${BUILD_DIR:-"$root/build"}
if [ -z "${SKARROW_MAX_SECONDS:-}" ] && [ -z "${SKARROW_MAX_FRAMES:-}" ]; then
  export SKARROW_MAX_SECONDS=60
fi
export SKARROW_INPUT_PLAN=${SKARROW_INPUT_PLAN:-"$root/Data/InputPlans/SampleMission.txt"}
cd "$build_dir/run"
exec ./Skarrow "$@"
