#!/usr/bin/env bash
# Runs the Wayland smoke test program under weston's headless backend with the pixman
# renderer (a 1024x768 output, no GPU), on a session bus of its own. --debug lets the test
# read the output back with weston-screenshooter.
# Argument: the wayland_smoke_tests program (further arguments reach it).
set -euo pipefail
program=$1
shift
runtime=$(mktemp -d) # mode 0700, as Wayland wants of XDG_RUNTIME_DIR
socket=glimmora-smoke
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --socket=$socket \
       --idle-time=0 --debug --log="$runtime/weston.log" &
weston_pid=$!
stop() {
  kill "$weston_pid" 2> /dev/null || true
  wait "$weston_pid" 2> /dev/null || true
  rm -rf "$runtime"
}
trap stop EXIT

for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2> /dev/null || break
  sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston did not start:"
  cat "$runtime/weston.log"
  exit 1
fi

status=0
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland dbus-run-session -- "$program" "$@" || status=$?
[ $status -eq 0 ] || { echo "--- weston log"; cat "$runtime/weston.log"; }
exit $status
