#!/usr/bin/env bash
# Installs, builds and starts Glimmora Early, the earlier edition.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
exec "${BUILD_DIR:-build}/early/app/glimmora-early"
