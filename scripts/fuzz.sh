#!/usr/bin/env bash
# Builds the libFuzzer targets (cmake --preset fuzz: clang, libFuzzer, ASan + UBSan) and runs
# each for a bounded time, in parallel jobs. Not part of CI.
#   scripts/fuzz.sh [SECONDS | -runs=N] [TARGET...]
#     SECONDS    wall time per target (default 60); every job runs that long
#     -runs=N    N executions per target in all, shared out among the jobs
#     TARGET     only these targets (default: all of them)
# FUZZ_JOBS (default: the number of cores) sets the parallel jobs per target, FUZZ_BUILD_JOBS
# the build's (default: the number of cores), FUZZ_MAX_LEN the largest input libFuzzer makes
# for every target (default: each target's own, else 65536). New inputs go to
# build-fuzz/fuzz-corpus/<target>, faults to build-fuzz/fuzz-artifacts/<target>; the figures
# to build-fuzz/fuzz-summary.txt. Exits 1 when any target found a fault.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

limit=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
jobs=${FUZZ_JOBS:-$(nproc)}
default_max_len=65536

case "$limit" in
  -runs=*) runs=${limit#-runs=}; per_job_runs=$(( (runs + jobs - 1) / jobs )); limit_flags=(-runs="$per_job_runs") ;;
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS | -runs=N] [TARGET...]" >&2; exit 2 ;;
  *) limit_flags=(-max_total_time="$limit") ;;
esac

"$root/scripts/setup.sh"
build_dir="$root/build-fuzz"
cd "$root"
# Configuring writes the one list of targets (Tests/Fuzz/CMakeLists.txt): a name per line,
# then the seeds the sample data gives it.
cmake --preset fuzz >/dev/null
target_list="$build_dir/fuzz/targets.txt"
declare -A seeds_of=()
declare -A flags_of=()
targets_all=()
while read -r name rest; do
  [ -n "$name" ] || continue
  targets_all+=("$name")
  seeds_of[$name]=""
  flags_of[$name]=""
  for word in $rest; do
    case "$word" in
      -*) flags_of[$name]+=" $word" ;;
      *) seeds_of[$name]+=" $word" ;;
    esac
  done
done <"$target_list"
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${targets_all[@]}")
else
  for target in "${targets[@]}"; do
    [ -n "${seeds_of[$target]+set}" ] || { echo "fuzz.sh: no target $target (targets: ${targets_all[*]})" >&2; exit 2; }
  done
fi
# Only what the targets need, and the sample data whose files seed the corpus: its files and
# the data archives packed from them (run/DvdRoot_XBOX/*.v seed DataArchiveFuzz).
cmake --build --preset fuzz --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}" SkarrowData SkarrowArchives

# The reader of Config.xml writes each input to a file: keep that in memory when possible.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

summary="$build_dir/fuzz-summary.txt"
printf '%-18s %5s %12s %8s %10s %7s\n' target jobs execs seconds exec/s faults | tee "$summary"
failed=0
for target in "${targets[@]}"; do
  binary="$build_dir/fuzz/$target"
  corpus="$build_dir/fuzz-corpus/$target"
  artifacts="$build_dir/fuzz-artifacts/$target"
  logs="$build_dir/fuzz-logs/$target"
  mkdir -p "$corpus" "$artifacts" "$logs"
  rm -f "$logs"/*.log
  # The sample data's seeds (patterns relative to the build folder).
  for pattern in ${seeds_of[$target]}; do
    for seed in "$build_dir"/$pattern; do
      if [ -f "$seed" ]; then cp "$seed" "$corpus/"; fi
    done
  done
  max_len=$default_max_len
  for flag in ${flags_of[$target]}; do
    case "$flag" in -max_len=*) max_len=${flag#-max_len=} ;; esac
  done
  max_len=${FUZZ_MAX_LEN:-$max_len}
  flags=(-max_len="$max_len" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
         -artifact_prefix="$artifacts/" "${limit_flags[@]}")
  [ -f "$root/Tests/Fuzz/$target.dict" ] && flags+=(-dict="$root/Tests/Fuzz/$target.dict")
  start=$(date +%s)
  # Each job writes fuzz-<n>.log into the folder it starts in.
  # The target's own seeds in the source tree, when it has any.
  seed_dirs=("$corpus")
  [ -d "$root/Tests/Fuzz/corpus/$target" ] && seed_dirs+=("$root/Tests/Fuzz/corpus/$target")
  (cd "$logs" && "$binary" "${flags[@]}" -jobs="$jobs" -workers="$jobs" \
      "${seed_dirs[@]}" >/dev/null 2>&1) || true
  seconds=$(( $(date +%s) - start ))
  [ "$seconds" -gt 0 ] || seconds=1
  execs=$(cat "$logs"/fuzz-*.log 2>/dev/null | awk '/stat::number_of_executed_units/ {s += $2} END {print s + 0}')
  faults=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
      -o -name 'oom-*' -o -name 'slow-unit-*' \) -newermt "@$start" | wc -l)
  printf '%-18s %5s %12s %8s %10s %7s\n' "$target" "$jobs" "$execs" "$seconds" $(( execs / seconds )) "$faults" \
    | tee -a "$summary"
  if [ "$faults" -gt 0 ]; then
    failed=1
    echo "  faults in $artifacts; logs in $logs" >&2
  elif [ "$execs" -eq 0 ]; then
    # A target that never ran (it could not start, or stopped at once) is no pass.
    failed=1
    echo "  $target ran no input; see $logs" >&2
  fi
done
exit $failed
