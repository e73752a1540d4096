#!/usr/bin/env bash
# Every performance figure of the game in one run: the frame, key and
# key-to-frame benchmarks against the frame floor, then start-up and memory
# against the floor program under Xvfb, and the shared libraries.
#   bench/run.sh BUILD_DIR        (a Release build with -DTILVORNADE_BENCH=ON)
# VERBOSE=1 also prints Google Benchmark's own report; REPETITIONS and ROUNDS
# change how often each benchmark and each start-up is repeated.
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ -x $build/bench/tv_bench ]] || { echo "run: $build/bench/tv_bench is not built" >&2; exit 1; }

summary=(--summary-only)
[[ ${VERBOSE:-0} == 1 ]] && summary=()
# Repetitions are interleaved at random across the benchmarks, so a slow
# spell of the machine spreads over all of them instead of one.
SDL_VIDEODRIVER=dummy "$build/bench/tv_bench" "${summary[@]}" \
  --benchmark_repetitions="${REPETITIONS:-9}" --benchmark_min_time=0.1 \
  --benchmark_enable_random_interleaving=true
"$here/startup.sh" "$build" "${ROUNDS:-21}"
