#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer (the asan preset,
# build-asan) and runs every test there: one build finds the faults of plain runs and the
# memory faults too. CMAKE_ARGS reach the configure step. scripts/build.sh builds plain.
set -euo pipefail
exec "$(dirname "$0")/sanitize.sh" asan
