#!/usr/bin/env bash
# Installs what is missing, builds the IDE and starts it; without a display
# it says so and runs the IDE on a virtual X server (Xvfb) of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build-ide.sh
exec scripts/start.sh "$@"
