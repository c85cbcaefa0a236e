#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the format check, the
# normal build, the sanitizer build (clang, from a copy of the tree in a folder
# whose path has spaces and non-ASCII letters; it also builds the fuzz targets)
# and the fuzz step (each target replays its corpus, then makes a fixed number
# of runs with a fixed seed: the same commit gives the same answer). Tests run with
# their own HOME and TMPDIR, so the machine's state does not matter (TMPDIR
# outside the tree and without blanks: Borland-style makefiles and installation files can not
# name such paths).
# FUZZ_RUNS: runs per fuzz target after its corpus (default: scripts/fuzz.sh's).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
start=$SECONDS

step() {
  local name=$1 t0=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - t0)) s"
}

step "setup" scripts/setup.sh

# The tests' HOME and the sanitizer build go under build/ci, in awkward folder names.
ci="$root/build/ci"
awkward="$ci/a b/ä"
export HOME="$ci/home ü"
rm -rf "$HOME"
mkdir -p "$HOME"
TMPDIR=$(mktemp -d /tmp/mirt-ci.XXXXXX)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: this clang's leak checker guesses where the
# thread-local block of a library loaded late (libjpeg, which Qt's PDF writer
# loads) starts from the 16 bytes before it whenever the block's address is
# 16 bytes past a page, which with its own allocator are a heap chunk's
# header: at exit it then scans a made-up range and dies ("Tracer caught
# signal 11"), as the heap's layout happens to fall. Blocks the dynamic
# linker allocates are still roots of the leak check.
. scripts/sanitizer-options.sh
export ASAN_OPTIONS=$mirt_asan_options
# Sanitizer options are split at blanks: the suppressions go where the path has none.
cp tests/lsan.supp "$TMPDIR/lsan.supp"
export LSAN_OPTIONS="suppressions=$TMPDIR/lsan.supp"
export UBSAN_OPTIONS=$mirt_ubsan_options

# A copy of the working tree (tracked and new files) in the awkward folder.
copy_tree() {
  mkdir -p "$awkward"
  find "$awkward" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
  git ls-files -z -co --exclude-standard | tar -cf - --null -T - | tar -xf - -C "$awkward"
}

step "format check" scripts/check-format.sh
step "include check" scripts/check-includes.sh

# The program is built by the very script the first command (scripts/run.sh)
# uses, and started as that command starts it on a machine without a display.
# The tests run once, in the sanitizer build, which checks more. Nothing here
# times the benchmarks: the sanitizer build compiles and links them,
# unoptimised, so that they keep building.
step "build (the first command's: scripts/build-ide.sh)" scripts/build-ide.sh
step "start (the first command without a display, ended by SIGTERM)" scripts/check-start.sh

# One clang build serves the sanitizer suite, the fuzz targets and the
# benchmarks' build check, optimised a little (-O1) and with line tables
# only (-g1: the sanitizers' reports name file and line). Each test runs
# alone, in a process of its own forked from its program's fresh start, with
# a settings folder of its own, in an order shuffled per program (the seed is
# printed); the programs run in a random order too (MIRT_TEST_EACH_ALONE,
# tests/support/each_test_alone.h: a fork costs a fraction of a fresh
# sanitized process's start).
step "copy the tree to '$awkward'" copy_tree
san="$awkward/build/sanitize"
step "build (address and undefined-behaviour sanitizers, fuzz targets, benchmarks)" \
  env CC=clang CXX=clang++ "$awkward/scripts/build.sh" "$san" -DCMAKE_BUILD_TYPE=Debug -DMIRT_FUZZ=ON \
  -DMIRT_BENCH=ON -DMIRT_TEST_PER_PROGRAM=ON -DMIRT_UNITY=ON "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1"
# Both builds compile each library's sources in batches: every source and
# every header must also compile on its own.
step "self-contained sources and headers" python3 "$awkward/scripts/check-self-contained.py" "$san"
# The reports name functions, files and lines through asan_symbolize, which
# reads the step's output, instead of each test process: a process with a
# leak, even a suppressed one (matched by library name alone), would start
# llvm-symbolizer at its exit, which took near a third of a test program's
# processor time and up to half its wall time. Bytes that are not UTF-8
# pass through unchanged.
run_tests() {
  env MIRT_TEST_EACH_ALONE=1 ASAN_OPTIONS="$ASAN_OPTIONS:symbolize=0" \
    ctest --test-dir "$san" -j "$jobs" --schedule-random --output-on-failure 2>&1 |
    PYTHONUNBUFFERED=1 PYTHONIOENCODING=utf-8:surrogateescape asan_symbolize -d
}
step "test (sanitizers, each test alone, random order)" run_tests
step "fuzz" scripts/fuzz.sh "$san/fuzzers" ${FUZZ_RUNS:+"$FUZZ_RUNS"}

echo "== all steps: $((SECONDS - start)) s"
