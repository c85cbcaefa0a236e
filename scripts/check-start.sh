#!/usr/bin/env bash
# check-start.sh: starts the IDE with the first command (scripts/run.sh) as a
# newcomer on a machine without a display does, waits for its main window on
# the run's own virtual X server, ends it with SIGTERM, and expects the exit
# a signal gets (143) with no process of the run left. The IDE keeps its
# settings in a new folder of its own here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d)
log="$work/run.log"
cleanup() {
  [ -n "${sid:-}" ] && pkill -KILL -s "$sid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-start: $*" >&2
  sed 's/^/  | /' "$log" >&2 || true
  exit 1
}

# A session of its own: every process of the run keeps its id.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM MIRT_CONFIG_DIR="$work/config" HOME="$work" \
  setsid "$root/scripts/run.sh" >"$log" 2>&1 </dev/null &
run=$!
sid=$run

ide=""
for _ in $(seq 600); do
  kill -0 "$run" 2>/dev/null || fail "scripts/run.sh ended before the main window showed"
  ide=$(pgrep -s "$sid" -x mirt2 || true)
  if [ -n "$ide" ]; then
    display=$(tr '\0' '\n' <"/proc/$ide/environ" 2>/dev/null | sed -n 's/^DISPLAY=//p')
    if [ -n "$display" ] && xwininfo -display "$display" -name MIRT 2>/dev/null | grep -q "Map State: IsViewable"; then
      break
    fi
  fi
  sleep 0.5
done
[ -n "$ide" ] || fail "no mirt2 process within 300 s"
xwininfo -display "$display" -name MIRT 2>/dev/null | grep -q "Map State: IsViewable" ||
  fail "the main window did not show within 300 s"
echo "the main window \"MIRT\" shows on $display (mirt2 pid $ide)"

kill -TERM "$ide"
status=0
wait "$run" || status=$?
[ "$status" -eq 143 ] || fail "scripts/run.sh ended with $status after SIGTERM, not 143"
sleep 0.2
left=$(pgrep -s "$sid" -a || true)
[ -z "$left" ] || fail "processes of the run are left: $left"
echo "SIGTERM ended the IDE with status 143 and no process of the run is left"
