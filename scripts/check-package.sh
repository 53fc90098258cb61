#!/usr/bin/env bash
# CI: builds the .deb, installs it with apt-get (so its dependencies resolve), starts the
# installed program, purges it again and checks that none of its files is left. Needs root.
# Argument: an already built .deb to check instead (optional).
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(bash scripts/package.sh)}
deb=$(realpath "$deb")
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "$deb"

version=$(env -u DISPLAY /usr/bin/glimmora --version)
echo "installed: $version"
[[ $version == "Glimmora "* ]] || { echo "glimmora --version printed '$version'"; exit 1; }
files=$(dpkg -L glimmora | while read -r path; do if [ -f "$path" ]; then echo "$path"; fi; done)
grep -qx /usr/bin/glimmora <<< "$files" || { echo "/usr/bin/glimmora is not in the package"; exit 1; }

apt-get purge -y -q glimmora
if dpkg -L glimmora > /dev/null 2>&1; then echo "glimmora is still known to dpkg"; exit 1; fi
left=$(while read -r path; do if [ -e "$path" ]; then echo "$path"; fi; done <<< "$files")
[ -z "$left" ] || { echo "left behind after purge:"; echo "$left"; exit 1; }
echo "package installs, starts and purges cleanly ($(wc -l <<< "$files") files)"
