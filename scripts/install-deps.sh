#!/usr/bin/env bash
# Installs the Debian 12 packages Glimmora needs to build, run and test.
# Quick when everything is already there: only missing packages reach apt-get.
# Arguments: more packages a script needs besides these (for example xdotool).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-image-formats-plugins libqt6svg6
  libcurl4-openssl-dev libsqlite3-dev libx11-dev libxss-dev libssl-dev libspng-dev libfontconfig-dev
  fonts-dejavu-core fonts-open-sans fonts-noto-color-emoji fonts-material-design-icons-iconfont fonts-noto-core
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev
  xvfb xauth openbox libxtst-dev at-spi2-core openssl ca-certificates clang
  xdg-utils shared-mime-info desktop-file-utils appstream dbus-daemon
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
