#!/usr/bin/env bash
# Builds the Debian package of Glimmora: a Release build without tests in build-package,
# then cpack. Prints the path of the .deb it made.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${PACKAGE_BUILD_DIR:-build-package} BUILD_TYPE=Release \
  bash scripts/build.sh -DBUILD_TESTING=OFF "$@" >&2
build_dir=${PACKAGE_BUILD_DIR:-build-package}
rm -f "$build_dir"/glimmora_*.deb
(cd "$build_dir" && cpack -G DEB >&2)
ls "$PWD/$build_dir"/glimmora_*.deb
