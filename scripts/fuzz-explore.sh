#!/usr/bin/env bash
# fuzz-explore.sh [seconds] [build-dir]: the long fuzzing a developer runs
# before each stop. Every fuzz target runs <seconds> (default 300) with a
# random seed, from its corpus, one per core at a time (FUZZ_JOBS at a time
# on a shared machine). What a target finds
# (crash, leak, timeout, memory) lands in its corpus folder
# tests/fuzz/corpus/<target>, where CI's fuzz step replays it: fix it, then
# commit the fix with the reproducer. New inputs found on the way stay in a
# scratch folder unless FUZZ_KEEP=1 merges those that add coverage into
# the corpus.
# The targets come from <build-dir>/fuzzers (default build/fuzz, made with
# the fuzz configuration: CC=clang CXX=clang++ scripts/build.sh build/fuzz
# -DMIRT_FUZZ=ON -DMIRT_BENCH=OFF -DMIRT_TEST_PER_PROGRAM=ON, then
# ninja -C build/fuzz fuzzers).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-300}
build=${2:-build/fuzz}
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" MIRT_CONFIG_DIR="$work/home/config" TMPDIR="$work/tmp"
mkdir -p "$MIRT_CONFIG_DIR" "$TMPDIR"
shopt -s nullglob
bins=("$build"/fuzzers/*)
if ((${#bins[@]} == 0)); then
  echo "no fuzz targets in $build/fuzzers"
  exit 1
fi
jobs=${FUZZ_JOBS:-$(nproc)}
echo "${#bins[@]} targets, $secs s each, $jobs at a time: about $((secs * ${#bins[@]} / jobs / 60 + 1)) min"

explore_one() {
  local bin=$1 name corpus before
  name=$(basename "$bin")
  corpus="$root/tests/fuzz/corpus/$name"
  mkdir -p "$corpus" "$work/$name"
  before=$(ls "$corpus" | wc -l)
  touch "$work/$name.start"
  # New inputs go to the scratch folder (first folder); the corpus is read only.
  if "$bin" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$corpus/" "$work/$name" "$corpus" >"$work/$name.log" 2>&1; then
    echo "explore $name: nothing found ($(grep -o 'cov: [0-9]*' "$work/$name.log" | tail -n 1))"
  else
    echo "explore $name: FOUND something, its input is in $corpus:"
    find "$corpus" -type f -newer "$work/$name.start" -printf '  %f\n'
    grep -m 1 -A 12 -E 'ERROR|runtime error|Timeout|out-of-memory' "$work/$name.log" || tail -n 20 "$work/$name.log"
    return 1
  fi
  if [ "${FUZZ_KEEP:-0}" = 1 ]; then
    "$bin" -merge=1 -rss_limit_mb=2048 "$corpus" "$work/$name" >"$work/$name.merge.log" 2>&1 ||
      echo "explore $name: merge failed"
    echo "explore $name: corpus $before -> $(ls "$corpus" | wc -l) inputs"
  fi
}
export -f explore_one
export work secs root
status=0
printf '%s\n' "${bins[@]}" | xargs -P "$jobs" -I{} bash -c 'explore_one "$@"' _ {} || status=1
((status == 0)) && echo "fuzz-explore: nothing found" || echo "fuzz-explore: findings above"
exit $status
