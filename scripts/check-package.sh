#!/usr/bin/env bash
# CI: builds the .deb, checks it with lintian (any error or warning fails), installs it with
# apt-get (so its dependencies resolve), starts the installed programs, purges it again and
# checks that none of its files is left. Needs root.
# Argument: an already built .deb to check instead (optional).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(bash scripts/package.sh)}
deb=$(realpath "$deb")
export DEBIAN_FRONTEND=noninteractive
if ! dpkg-query -W -f='${Status}' lintian 2> /dev/null | grep -q "install ok installed"; then
  apt-get update -q
  apt-get install -y -q --no-install-recommends lintian
fi
lintian --fail-on error,warning "$deb"
echo "lintian: no error or warning"

apt-get install -y -q "$deb"

# Both programs answer before any display connection, with the package's version.
package_version=$(dpkg-query -W -f='${Version}' glimmora)
for program in glimmora glimmora-early; do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY "/usr/bin/$program" --version)
  echo "installed: $version"
  [[ $version == "Glimmora"*" $package_version" ]] || { echo "$program --version printed '$version'"; exit 1; }
done
files=$(dpkg -L glimmora | while read -r path; do if [ -f "$path" ]; then echo "$path"; fi; done)
grep -qx /usr/bin/glimmora <<< "$files" || { echo "/usr/bin/glimmora is not in the package"; exit 1; }

apt-get purge -y -q glimmora
if dpkg -L glimmora > /dev/null 2>&1; then echo "glimmora is still known to dpkg"; exit 1; fi
left=$(while read -r path; do if [ -e "$path" ]; then echo "$path"; fi; done <<< "$files")
[ -z "$left" ] || { echo "left behind after purge:"; echo "$left"; exit 1; }
echo "package installs, starts and purges cleanly ($(wc -l <<< "$files") files)"
