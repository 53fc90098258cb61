#!/usr/bin/env bash
# Installs, builds and starts Glimmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
exec "${BUILD_DIR:-build}/app/glimmora"
