#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/) from the real windows: both programs,
# built in their own folder (BUILD_DIR, default build-shots) against the local test
# service, run under Xvfb with a fresh data folder each, and xdotool clicks their buttons
# as a user would. The service serves six sample pictures drawn here, in turn.
# Environment: BUILD_DIR, SHOTS_PORT (the service's port, default 18443; it is built
# into the programs), SHOTS_DIR (where the pictures go, default docs/screenshots).
# Installs what it needs when missing (the build's packages, xdotool, ImageMagick).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh xdotool imagemagick
source scripts/compiler-cache.sh

build_dir=$(realpath -m "${BUILD_DIR:-build-shots}")
port=${SHOTS_PORT:-18443}
out_dir=${SHOTS_DIR:-docs/screenshots}
# The programs trust this file; each run of the service makes a new authority and the
# script copies its certificate here, so the build stays valid.
ca_file=$build_dir/service-ca.pem

# Configures when the folder is new or built for another service, then builds only the
# two programs and the service.
url=https://127.0.0.1:$port/
if ! grep -qx "GLIMMORA_SERVICE_URL:STRING=$url" "$build_dir/CMakeCache.txt" 2> /dev/null; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMORA_BUILD_BENCH=OFF \
        -DGLIMMORA_WERROR=ON "${cache_args[@]}" -DGLIMMORA_SERVICE_URL="$url" -DGLIMMORA_EXTRA_CA="$ca_file"
fi
cmake --build "$build_dir" -j "$(nproc)" --target glimmora glimmora-early glimmora-test-service

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "screenshots: $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -20 "$log"; } >&2; done
  exit 1
}

# Waits up to 30 s for a line of a file that starts with a word; prints the line's rest.
await_line() {
  local file=$1 word=$2
  for _ in $(seq 300); do
    line=$(grep -m1 "^$word " "$file" 2> /dev/null || true)
    [ -n "$line" ] && { echo "${line#"$word" }"; return 0; }
    sleep 0.1
  done
  return 1
}

# Six sample pictures, one colour pair each, as large as common screenshots.
draw_pictures() {
  local i=0
  for colours in "#1e3c72-#2a9d8f" "#ee9ca7-#ffdde1" "#f7971e-#ffd200" \
                 "#4b6cb7-#182848" "#56ab2f-#a8e063" "#8e2de2-#4a00e0"; do
    i=$((i + 1))
    convert -size 1280x720 -define gradient:angle=135 gradient:"$colours" \
      \( -size 1280x720 xc:none -fill '#ffffff30' -draw "circle 980,180 980,420" -draw "circle 260,600 260,760" \) \
      -composite -gravity center \
      -font DejaVu-Sans-Bold -pointsize 72 -fill white -stroke '#00000060' -strokewidth 2 \
      -annotate +0-20 "Sample picture $i" \
      -font DejaVu-Sans -pointsize 30 -stroke none -fill '#ffffffd0' -annotate +0+60 "from the local test service" \
      "$work/picture-$i.png"
  done
}

start_service() {
  draw_pictures
  "$build_dir/tests/support/glimmora-test-service" 0 0 "$port" "$work"/picture-*.png > "$work/service.log" 2>&1 &
  pids+=($!)
  local ca
  ca=$(await_line "$work/service.log" ca) || fail "the test service did not start on port $port"
  cp "$ca" "$ca_file"
}

start_display() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  local number
  number=$(head -n1 "$work/display")
  export DISPLAY=:$number
}

# The pixels of the window, hashed: tells whether it changed.
window_hash() { import -window "$window" rgb:- 2> /dev/null | md5sum; }

# Waits until the window differs from the hash given (any, when none is given) and then
# stays the same for a second (the picture shown, the animations done); 30 s at most.
await_settled() {
  local before=$1 last="" same=0 now
  for _ in $(seq 100); do
    sleep 0.3
    now=$(window_hash)
    if [ "$now" != "$before" ] && [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ $same -ge 3 ] && return 0
    else
      same=0
    fi
    last=$now
  done
  fail "the window did not settle after a click"
}

# Clicks the window at x, y and moves the pointer off it, so no button stays hot and
# no hint shows; then waits for what the click does, which must change the window
# unless a third argument says "maybe-unchanged".
click() {
  local before=""
  [ "${3:-}" = maybe-unchanged ] || before=$(window_hash)
  xdotool mousemove --window "$window" "$1" "$2" click 1 mousemove 1279 799
  await_settled "$before"
}

# Starts a program with a fresh data folder holding the marker files named (for example
# dark.dat) and waits for its window.
start_program() {
  local program=$1 name=$2
  shift 2
  local home=$work/$name
  mkdir -p "$home/data/LumoraSoftware/GlimmoraUI" "$home/config"
  for marker in "$@"; do : > "$home/data/LumoraSoftware/GlimmoraUI/$marker"; done
  env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
      XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$work/cache" \
      "$build_dir/$program" > "$work/$name.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$program_pid" --name "Glimmora") ||
    fail "$program showed no window"
  window=$(head -n1 <<< "$window")
  await_settled ""
}

save_shot() {
  import -window "$window" -strip "png:$out_dir/$1.png"
  kill "$program_pid"
  wait "$program_pid" || true
  echo "made $out_dir/$1.png"
}

# Where the buttons are, as the window lays them out at its first size.
generate=(122 410)
history=(72 361)
star=(267 361)
settings=(560 361)

mkdir -p "$out_dir"
start_service
start_display

# The grid first, so its cells show the six sample pictures in order.
start_program app/glimmora glimmora-grid multiview.dat
click "${generate[@]}"
click "${settings[@]}"
save_shot glimmora-grid

start_program app/glimmora glimmora-light
click "${generate[@]}"
click "${star[@]}" maybe-unchanged
save_shot glimmora-light

start_program app/glimmora glimmora-dark dark.dat
click "${generate[@]}"
click "${generate[@]}"
click "${generate[@]}"
click "${history[@]}"
save_shot glimmora-dark

start_program early/app/glimmora-early glimmora-early
click "${generate[@]}"
click "${history[@]}"
save_shot glimmora-early
