#!/usr/bin/env bash
# Which of the game functions that tests call by hand (scripts/scan-hand-calls.py) the game
# itself reaches in play: runs the built program headless under gdb, once per input plan, with
# a one-shot breakpoint on every game function of those names, and prints "HIT Class::Name"
# for each one reached. A name never hit in any plan is a handler the game's own sources did
# not drive in these runs: either the sample data never gets there, or nothing in the game can
# (the pass-by box that no plane ever reached). Needs gdb and a built program (scripts/run.sh
# or cmake --build build --target Skarrow).
#   scripts/reached-in-run.sh [PLAN...]    (default: the two plans scripts/run.sh plays)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-"$root/build"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plans=("$@")
[ ${#plans[@]} -gt 0 ] || plans=("$root/Data/InputPlans/SampleMission.txt" "$root/Data/InputPlans/QuickPlay.txt")

python3 "$root/scripts/scan-hand-calls.py" 2>/dev/null > "$work/hand-calls.txt"
SCAN_DIR="$root/scripts" python3 - "$work/hand-calls.txt" > "$work/targets.txt" <<'EOF'
import os, sys
sys.path.insert(0, os.environ["SCAN_DIR"])
import scan_common as sc
wanted = set()
for line in open(sys.argv[1]):
    if line.startswith("Tests"):
        wanted.add(line.split()[2].split(".")[0])
found = set()
for src in sc.sources(("Game", "OrvexEngine")):
    for f in sc.functions(src):
        if f.name in wanted and f.cls:
            found.add(f.cls + "::" + f.name)
print("\n".join(sorted(found)))
EOF
{
  echo "set pagination off"; echo "set breakpoint pending on"; echo "set confirm off"
  while read -r name; do
    printf 'break %s\ncommands\nsilent\nprintf "HIT %s\\n"\ndisable $_hit_bpnum\ncontinue\nend\n' "$name" "$name"
  done < "$work/targets.txt"
  echo "run"; echo "quit"
} > "$work/gdb.cmd"
for i in "${!plans[@]}"; do plans[$i]=$(realpath "${plans[$i]}"); done
cd "$build_dir/run"
export SKARROW_FRAME_STEP=${SKARROW_FRAME_STEP:-0.0166666667}
export SKARROW_MAX_SECONDS=${SKARROW_MAX_SECONDS:-300}
for plan in "${plans[@]}"; do
  SKARROW_INPUT_PLAN="$plan" gdb -batch -x "$work/gdb.cmd" ./Skarrow 2>/dev/null | grep '^HIT ' || true
done | sort -u
