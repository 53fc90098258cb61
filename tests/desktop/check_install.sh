#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop layout there: the program,
# a valid desktop entry whose Exec names an installed program (and no argument placeholder it
# does not take), the icon in every size, and a valid AppStream file.
# Also: each program's manual page (compressed) describes every option its --help prints, and
# --version, the changelog and the AppStream release name one version.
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

# Manual pages and the changelog.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/glimmora" --version | sed 's/^Glimmora //')
for program in glimmora glimmora-early; do
  page="$prefix/share/man/man1/$program.1.gz"
  gzip -t "$page" 2> /dev/null || fail "$page missing or not compressed"
  text=$(gzip -dc "$page" | sed 's/\\-/-/g')
  [[ $text == *".SH NAME"*".SH SYNOPSIS"*".SH FILES"* ]] || fail "$page lacks a section"
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --help)
  options=$(grep -E '^ +-' <<< "$help" | grep -oE -- '-{1,2}[a-z][a-z-]*')
  [ -n "$options" ] || fail "$program --help lists no option"
  for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<< "$text" || fail "$page does not describe $option"
  done
  program_version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version)
  [ "${program_version##* }" = "$version" ] || fail "$program --version says '$program_version', not $version"
done
changelog="$prefix/share/doc/glimmora/changelog.gz"
[ -f "$prefix/share/doc/glimmora/copyright" ] || fail "copyright file missing"
changelog_version=$(gzip -dc "$changelog" | sed -n '1s/^glimmora (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "changelog names '$changelog_version', --version $version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo has no release $version"

# Each PNG is the size its folder says.
for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  actual=$(od -An -tu1 -j16 -N8 "$png" | awk '{print ($3*256+$4) "x" ($7*256+$8)}')
  [ "$actual" = "$size" ] || fail "$png is $actual, not $size"
done
echo "install layout OK (${#entries[@]} desktop entries)"
