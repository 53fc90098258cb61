#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop layout there: the program,
# a valid desktop entry whose Exec names an installed program (and no argument placeholder it
# does not take), the icon in every size, and a valid AppStream file.
# Arguments: <build dir> <scratch prefix>
set -euo pipefail
build=$1 prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/glimmora" ] || fail "bin/glimmora missing"

entries=("$prefix"/share/applications/*.desktop)
[ -e "${entries[0]}" ] || fail "no desktop entry installed"
for entry in "${entries[@]}"; do
  desktop-file-validate "$entry" || fail "$entry does not validate"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$prefix/bin/${exec_line%% *}" ] || fail "$entry: Exec '$exec_line' is not an installed program"
  [[ $exec_line != *%* ]] || fail "$entry: Exec passes arguments the program does not take"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -n "$icon" ] || fail "$entry names no icon"
  for size in scalable 48x48 128x128 256x256; do
    ls "$prefix/share/icons/hicolor/$size/apps/$icon".* > /dev/null 2>&1 || fail "icon $icon missing in $size"
  done
done

# The AppStream file of the main program, which software centres list.
id=org.lumorasoftware.Glimmora
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$prefix/share/applications/$id.desktop" ] || fail "$id.desktop missing"
[ -f "$metainfo" ] || fail "$metainfo missing"
appstreamcli validate --no-net "$metainfo" || fail "$metainfo does not validate"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "$metainfo names another entry"

# Each PNG is the size its folder says.
for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  actual=$(od -An -tu1 -j16 -N8 "$png" | awk '{print ($3*256+$4) "x" ($7*256+$8)}')
  [ "$actual" = "$size" ] || fail "$png is $actual, not $size"
done
echo "install layout OK (${#entries[@]} desktop entries)"
