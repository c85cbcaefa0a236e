#!/usr/bin/env bash
# start.sh [arguments]: starts the built IDE (build/release). Without a
# display it says so and runs the IDE on a virtual X server (Xvfb) of its
# own, which ends with it. The exit status is the IDE's (128 + n when a
# signal n ended it).
set -euo pipefail
cd "$(dirname "$0")/.."
# Where the program keeps its settings: $MIRT_CONFIG_DIR, else ~/.config/mirt2.
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
echo "mirt2 keeps its settings in ${MIRT_CONFIG_DIR:-$home/.config/mirt2}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/bin/mirt2 "$@"
fi
echo "No display: mirt2 runs unseen on a virtual X server (Xvfb) until it ends or Ctrl+C stops it."
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number"' EXIT
# The server writes its display number once it takes connections.
for _ in $(seq 100); do
  if [ -s "$number" ] || ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.1
done
[ -s "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
# A signal to this script goes on to the IDE, which saves what it must and
# ends by it; the script then ends with the IDE's status.
DISPLAY=":$(cat "$number")" build/release/bin/mirt2 "$@" &
ide=$!
for signal in TERM HUP INT; do
  trap 'kill -'"$signal"' "$ide" 2>/dev/null' "$signal"
done
status=0
while :; do
  wait "$ide" && status=0 || status=$?
  # wait returns early (status > 128) when a trapped signal came in.
  kill -0 "$ide" 2>/dev/null || break
done
exit "$status"
