#!/usr/bin/env bash
# Builds the game (the program and its data alone, plain) and runs it headless on the sample
# data in Data/, twice: under the input plan Data/InputPlans/SampleMission.txt the company logos,
# the main menu, the sample mission flown by the player, back to the menu and the quit from it;
# then under Data/InputPlans/QuickPlay.txt quick play's survival from the menu until its second
# wave, the split-screen dog fight for two players, and the quit from the menu. With
# SKARROW_INPUT_PLAN set, one run under that plan alone. Each run's log goes to standard output
# and to a file of its own in the run folder, named after its plan (build/run/SampleMission.log,
# build/run/QuickPlay.log); the script fails when a run fails, with that run's exit code. The
# engine clock steps SKARROW_FRAME_STEP seconds a frame (a 60th unless set; 0 follows real
# time), so a run plays the same on a busy or stalled machine as on a quiet one; each run ends
# at the latest after SKARROW_MAX_SECONDS seconds on that clock (600 unless this or
# SKARROW_MAX_FRAMES is set).
# The player's settings are build/run/Config.xml, copied from Data/Config.xml only when it is
# missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" Skarrow
build_dir=${BUILD_DIR:-"$root/build"}
if [ -z "${SKARROW_MAX_SECONDS:-}" ] && [ -z "${SKARROW_MAX_FRAMES:-}" ]; then
  export SKARROW_MAX_SECONDS=600
fi
export SKARROW_FRAME_STEP=${SKARROW_FRAME_STEP:-0.0166666667}
if [ -n "${SKARROW_INPUT_PLAN:-}" ]; then
  plans=("$SKARROW_INPUT_PLAN")
else
  plans=("$root/Data/InputPlans/SampleMission.txt" "$root/Data/InputPlans/QuickPlay.txt")
fi
cd "$build_dir/run"
for plan in "${plans[@]}"; do
  SKARROW_INPUT_PLAN="$plan" ./Skarrow "$@" | tee "$(basename "$plan" .txt).log"
done
