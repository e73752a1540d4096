#!/usr/bin/env bash
# Bounded fuzzing run of the key-sequence fuzzer.
#   fuzz/run.sh BUILD_DIR [SECONDS]      (default 60 s, or $TILVORNADE_FUZZ_SECONDS)
# Starts from the committed seeds in fuzz/corpus/ (read only) and keeps the
# inputs it finds in BUILD_DIR/fuzz-work/corpus/, so later runs in the same
# build tree go on from there; crash inputs go to BUILD_DIR/fuzz-work/artifacts/.
# Nothing is written into the repository. Exits non-zero on any crash, leak,
# timeout or sanitizer report, and prints the number of executions.
set -euo pipefail

build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-${TILVORNADE_FUZZ_SECONDS:-60}}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "$build" && pwd)
fuzzer=$build/fuzz/tv_fuzz_keys
work=$build/fuzz-work

[[ -x $fuzzer ]] || { echo "fuzz/run.sh: no fuzzer at $fuzzer (build it first)" >&2; exit 2; }
mkdir -p "$work/corpus" "$work/artifacts"
log=$work/last-run.log
started=$work/.run-started
touch "$started"

# libFuzzer writes new inputs into the first corpus folder only.
set +e
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$here/corpus" >"$log" 2>&1
status=$?
set -e

runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
inputs=$(find "$work/corpus" -type f | wc -l)
if [[ $status -ne 0 || -z $runs ]]; then
  tail -n 60 "$log" >&2
  echo "fuzz: FAILED (exit $status) after ${runs:-?} executions; log $log" >&2
  find "$work/artifacts" -type f -newer "$started" |
    while read -r crash; do echo "replay: $fuzzer $crash" >&2; done
  exit 1
fi
if [[ $runs -eq 0 ]]; then
  echo "fuzz: the fuzzer made no executions; log $log" >&2
  exit 1
fi
echo "fuzz: ${runs} executions in ${seconds} s, no crash (${cov:-cov: ?}, ${inputs} inputs kept in $work/corpus)"
