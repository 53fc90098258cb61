#!/usr/bin/env bash
# Installs missing packages, configures (once) and builds incrementally.
# Environment: BUILD_DIR (default build), GLIMMORA_SANITIZE (ON/OFF), BUILD_TYPE (default RelWithDebInfo),
# and any extra CMake arguments as script arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/compiler-cache.sh

build_dir=${BUILD_DIR:-build}
sanitize=${GLIMMORA_SANITIZE:-OFF}
build_type=${BUILD_TYPE:-RelWithDebInfo}
bench=ON
[ "$sanitize" = ON ] && bench=OFF

if [ ! -f "$build_dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
        -DGLIMMORA_SANITIZE="$sanitize" -DGLIMMORA_BUILD_BENCH="$bench" -DGLIMMORA_WERROR=ON "${cache_args[@]}" "$@"
fi
cmake --build "$build_dir" -j "$(nproc)"
