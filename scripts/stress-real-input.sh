#!/usr/bin/env bash
# stress-real-input.sh [options]: runs the real-input and journey tests (CTest
# label "real-input"), or with -a the whole suite, again and again, in parallel
# as CI's `ctest -j` runs them, while a busy loop on each core keeps the
# machine loaded. Prints each round's result and every failure with its log; the exit status is 1 when a
# round failed. Nothing is run again to hide a failure.
#
#   -b DIR     build folder (default build/dev; a sanitizer build works too)
#   -r N       rounds (default 20)
#   -c CPUS    the cores to use, as taskset takes them ("0,1", "0-7"; default:
#              every core this shell may use); tests and busy loops stay on them
#   -j N       tests at a time (default: the number of those cores, as CI's -j)
#   -a         every test of the build, not only the real-input ones
#   -R REGEX   only the tests whose names match
#   -E REGEX   none of the tests whose names match
#   -k         keep going after a failed round (default: stop at the first)
#   -o DIR     where the logs go (default: a new folder under /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/dev rounds=20 cpus="" jobs="" regex="" exclude="" keep=0 out="" all=0
while getopts "b:r:c:j:aR:E:ko:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    r) rounds=$OPTARG ;;
    c) cpus=$OPTARG ;;
    j) jobs=$OPTARG ;;
    a) all=1 ;;
    R) regex=$OPTARG ;;
    E) exclude=$OPTARG ;;
    k) keep=1 ;;
    o) out=$OPTARG ;;
    *)
      sed -n '2,18p' "$0"
      exit 2
      ;;
  esac
done

# The cores: the list given, else this shell's own.
if [ -z "$cpus" ]; then
  cpus=$(taskset -pc $$ | sed 's/.*: *//')
fi
# Each core of the list ("0,2-4" gives 0 2 3 4).
core_list=()
IFS=, read -ra parts <<<"$cpus"
for p in "${parts[@]}"; do
  if [[ $p == *-* ]]; then
    for ((c = ${p%-*}; c <= ${p#*-}; c++)); do core_list+=("$c"); done
  else
    core_list+=("$p")
  fi
done
[ -n "$jobs" ] || jobs=${#core_list[@]}
[ -n "$out" ] || out=$(mktemp -d /tmp/stress-real-input.XXXXXX)
mkdir -p "$out"

# One busy loop per core, each held to its core; they end with this script,
# and so does a round under way (ctest and its tests, a process group).
busy=() round_pid=""
stop_all() {
  local pid
  [ -z "$round_pid" ] || kill -- "-$round_pid" 2>/dev/null || true
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT
trap 'exit 130' INT TERM
for c in "${core_list[@]}"; do
  taskset -c "$c" bash -c 'while :; do :; done' &
  busy+=($!)
done

selection=()
((all)) || selection+=(-L real-input)
[ -z "$regex" ] || selection+=(-R "$regex")
[ -z "$exclude" ] || selection+=(-E "$exclude")
count=$(ctest --test-dir "$build" -N "${selection[@]}" | sed -n 's/^Total Tests: //p')
echo "$count tests a round, $jobs at a time on cores $cpus with ${#busy[@]} busy loops; logs in $out"

export QT_QPA_PLATFORM=offscreen
passed=0 failed=0 start=$SECONDS
for ((round = 1; round <= rounds; round++)); do
  log="$out/round-$round.log"
  t0=$SECONDS
  setsid taskset -c "$cpus" ctest --test-dir "$build" "${selection[@]}" -j "$jobs" --schedule-random \
    --output-on-failure >"$log" 2>&1 &
  round_pid=$!
  if wait "$round_pid"; then
    passed=$((passed + 1))
    echo "round $round: passed ($((SECONDS - t0)) s)"
  else
    failed=$((failed + 1))
    echo "round $round: FAILED ($((SECONDS - t0)) s), log $log"
    # Each failed test, then its output as ctest printed it.
    sed -n '/tests failed out of/,$p' "$log"
    grep -E '(Failure|FAILED|timed out|did not answer|Expected|Which is|Value of|actual|at least)' "$log" |
      grep -v '^\[  PASSED' | head -40 || true
    cp -r "$build/Testing/Temporary/LastTest.log" "$out/round-$round.ctest.log" 2>/dev/null || true
    ((keep)) || break
  fi
  round_pid=""
done
echo "rounds: $((passed + failed)), passed: $passed, failed: $failed, $((SECONDS - start)) s in all"
((failed == 0))
