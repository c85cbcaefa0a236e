#!/usr/bin/env bash
# build-ide.sh: the build the first command (scripts/run.sh) makes, and CI
# with it: the program, its libraries and its data in build/release, no test
# programs and no benchmarks. Each library's sources compile in batches
# (MIRT_UNITY): on two cores that takes minutes where one source at a time
# takes half an hour. CI checks separately that every source and header
# compiles on its own (scripts/check-self-contained.py).
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DMIRT_TESTS=OFF -DMIRT_BENCH=OFF -DMIRT_UNITY=ON
