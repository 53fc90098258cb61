#!/usr/bin/env bash
# CI: fails when an include points up the layers. Lowest first: platform -> lib ->
# controls and viewer (side by side, neither includes the other) -> app. The earlier
# edition (early/) builds on platform, lib, viewer and the core both button revisions
# share (controls/common), never on the current edition's controls or window.
# Tests and benchmarks may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders a unit under <folder> may include from (besides its own folder).
allowed_for() {
  case $1 in
    platform) echo "platform" ;;
    lib) echo "lib platform" ;;
    controls/common) echo "controls/common lib platform" ;;
    controls/icons) echo "controls/icons controls/common lib platform" ;;
    controls/button) echo "controls/button controls/common lib platform" ;;
    controls/dialogs) echo "controls/dialogs controls/button controls/icons controls/common lib platform" ;;
    viewer) echo "viewer lib platform" ;;
    app) echo "app controls/button controls/icons controls/dialogs controls/common viewer lib platform" ;;
    early) echo "early controls/common viewer lib platform" ;;
    *) return 1 ;;
  esac
}

# The layer a path belongs to: its top folder, or controls/<name>.
layer_of() {
  case $1 in
    controls/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}

project_folders="platform|lib|controls|viewer|app|early|tests|bench"
failures=0
while IFS= read -r -d '' file; do
  own=$(layer_of "$file")
  allowed=$(allowed_for "$own")
  # Project includes name their folder from the tree's top: "lib/Lumo.Graphics.h".
  while IFS=: read -r line target; do
    first=$(layer_of "$target")
    if [[ " $allowed " != *" $first "* ]]; then
      echo "$file:$line: includes $target ($own may not include from $first)"
      failures=$((failures + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]('"$project_folders"')/' "$file" |
             sed -E 's/^([0-9]+):[^"<]*["<]([^">]+)[">].*/\1:\2/')
done < <(find platform lib controls viewer app early -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) point up the layers"
  exit 1
fi
echo "includes follow the layers"
