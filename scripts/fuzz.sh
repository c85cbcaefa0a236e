#!/usr/bin/env bash
# fuzz.sh <dir> [runs]: CI's fuzz step, the same work and the same answer for
# the same commit. Every fuzz target in <dir> first replays each input of its
# corpus (tests/fuzz/corpus/<target>: the seeds and every reproducer of an
# earlier finding), then makes a fixed number of runs (default 8000; a
# target may name its own in tests/fuzz/runs.txt) from a copy of the corpus
# with a seed of its own, so no clock decides how far it gets. Targets run
# one per core at a time. A finding prints its input as base64: it joins the
# target's corpus with its fix.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
runs=${2:-8000}
# A work folder whose name is the same in every run on the targets of one
# folder (what a target does with the paths of its files must not change
# from run to run), without blanks (installation files cannot name such
# paths).
# Its name has the same length for every folder: see `started` below.
work="/tmp/mirt-fuzz-$(printf '%010d' "$(cd "$dir" && pwd | cksum | cut -d' ' -f1)")"
rm -rf "$work"
mkdir -p "$work/bin"
trap 'rm -rf "$work"' EXIT
# Targets never touch the user's settings, and what they leave in the
# temporary folder (a run that crashed) goes with the work folder.
mkdir -p "$work/home/config" "$work/tmp"
cp tests/lsan.supp "$work/lsan.supp"
. scripts/sanitizer-options.sh
shopt -s nullglob
bins=("$dir"/*)
if ((${#bins[@]} == 0)); then
  echo "no fuzz targets"
  exit 0
fi
echo "${#bins[@]} targets, $(nproc) at a time"

# Addresses change from run to run with address-space randomisation, and
# with them the order of what a target keeps by address: off where the
# system lets it be switched off, for the same inputs in the same order.
fixed=""
setarch "$(uname -m)" -R true 2>/dev/null && fixed="setarch $(uname -m) -R"

# A target starts with the same bytes on its stack in every folder and
# from every caller: the same environment, its program named by a path of
# the same length. Where the stack lies shifts what the target compares and
# so what libFuzzer tries next (a longer variable in the caller's
# environment made another run of the same seed).
started() {
  local bin=$1 name
  shift
  name=$(basename "$bin")
  ln -sf "$(cd "$(dirname "$bin")" && pwd)/$name" "$work/bin/$name"
  # shellcheck disable=SC2086 # $fixed is a command and its words, or nothing
  $fixed env -i PATH=/usr/bin:/bin HOME="$work/home" MIRT_CONFIG_DIR="$work/home/config" TMPDIR="$work/tmp" \
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="$mirt_asan_options" \
    LSAN_OPTIONS="suppressions=$work/lsan.supp" UBSAN_OPTIONS="$mirt_ubsan_options" \
    "$work/bin/$name" "$@"
}

# The target's runs: its line in tests/fuzz/runs.txt, else the default.
runs_of() {
  local n
  n=$(awk -v t="$1" '$1 == t { print $2 }' tests/fuzz/runs.txt 2>/dev/null)
  echo "${n:-$runs}"
}

# The target's seed: a number from its name (never 0, which is random).
seed_of() {
  echo $(($(printf '%s' "$1" | cksum | cut -d' ' -f1) % 2147483646 + 1))
}

# What a failed run leaves for the developer: its log's end and its input.
report() {
  local name=$1 log=$2 f
  tail -n 40 "$log"
  for f in "$work/$name"-*; do
    echo "fuzz $name: input $(basename "$f") as base64 (add it to tests/fuzz/corpus/$name):"
    base64 -w 0 "$f"
    echo
  done
}

run_one() {
  local bin=$1 name seeds n seed
  name=$(basename "$bin")
  seeds="tests/fuzz/corpus/$name"
  mkdir -p "$work/$name"
  [ -d "$seeds" ] && cp -r "$seeds/." "$work/$name/"
  # Each input of the corpus alone: a reproducer is named when it fails.
  local inputs=("$seeds"/*)
  if ((${#inputs[@]} > 0)) && ! started "$bin" -rss_limit_mb=2048 -artifact_prefix="$work/$name-" \
    "${inputs[@]}" >"$work/$name.replay.log" 2>&1; then
    echo "fuzz $name: FAILED on its corpus"
    report "$name" "$work/$name.replay.log"
    return 1
  fi
  n=$(runs_of "$name")
  seed=$(seed_of "$name")
  # -reload=0: libFuzzer reads its corpus folder again each second by the
  # clock, which made runs of one seed differ.
  if started "$bin" -seed="$seed" -runs="$n" -reload=0 -rss_limit_mb=2048 -artifact_prefix="$work/$name-" \
    "$work/$name" >"$work/$name.log" 2>&1; then
    # What it reached, to compare runs of one commit (times and memory left out).
    echo "fuzz $name: ok (${#inputs[@]} inputs replayed, $n runs, seed $seed;" \
      "$(grep -o 'DONE.*' "$work/$name.log" | grep -oE '(cov|ft|corp): [^ ]+' | tr '\n' ' '))"
  else
    echo "fuzz $name: FAILED (seed $seed, $n runs)"
    report "$name" "$work/$name.log"
    return 1
  fi
}
export -f run_one runs_of seed_of report started
export work runs fixed mirt_asan_options mirt_ubsan_options
printf '%s\n' "${bins[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {}
