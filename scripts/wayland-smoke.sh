#!/usr/bin/env bash
# CI: the program under a headless Wayland compositor (weston, pixman renderer): the window
# maps and draws, Generate shows a picture from the loopback test service, the slideshow
# covers the output, SIGTERM saves the lists. Installs weston and Qt's Wayland plugin when
# missing, then builds the test program in the test build (BUILD_DIR, default build).
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for p in weston qt6-wayland dbus-daemon; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_dir=${BUILD_DIR:-build}
[ -f "$build_dir/build.ninja" ] || bash scripts/build.sh
cmake --build "$build_dir" --target wayland_smoke_tests
bash tests/desktop/wayland_smoke.sh "$build_dir/tests/desktop/wayland_smoke_tests"
