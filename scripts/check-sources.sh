#!/usr/bin/env bash
# Checks that every C++ source compiles on its own, as scripts/build.sh compiles it, and not only
# inside the unity batch that the sanitizer and CI builds put it in (a source that uses what only
# an earlier file of its batch includes builds there and fails here). Each source of the plain
# configuration (the program, the tools, the tests and the benchmarks) is parsed and checked by
# clang with -fsyntax-only, warnings as errors, which takes a fraction of a build; nothing is
# linked or written. Installs what it needs first. CHECK_DIR names the configure folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir=${CHECK_DIR:-"$root/build-check"}
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSKARROW_UNITY=OFF -DSKARROW_WERROR=ON -DSKARROW_TESTS=ON -DSKARROW_BENCH=ON >/dev/null
python3 - "$dir/compile_commands.json" "$(nproc)" <<'PY'
import json, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

entries = [e for e in json.load(open(sys.argv[1])) if e["file"].endswith((".cpp", ".cc", ".cxx"))]

def check(entry):
    words = shlex.split(entry["command"])
    if "ccache" in words[0]:
        words = words[1:]
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT"):
            skip = True
        elif word not in ("-MD", "-MMD"):
            out.append(word)
    result = subprocess.run(out + ["-fsyntax-only"], cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], result.returncode, result.stderr

failed = 0
with ThreadPoolExecutor(int(sys.argv[2])) as pool:
    for path, code, errors in pool.map(check, entries):
        if code != 0:
            failed += 1
            print(f"== {path} does not compile on its own:\n{errors}", flush=True)
print(f"check-sources: {len(entries) - failed} of {len(entries)} sources compile on their own")
sys.exit(1 if failed else 0)
PY
