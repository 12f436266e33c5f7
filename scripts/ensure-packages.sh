#!/usr/bin/env bash
# Makes sure the Debian packages in scripts/packages.txt (or in the list named as the
# one argument) are installed.
# As root it installs what is missing; otherwise it prints the exact command and fails.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
list=${1:-$here/packages.txt}
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$list")
native=$(dpkg --print-architecture)
missing=()
for pkg in "${wanted[@]}"; do
  # With a second architecture (arm64 libraries for scripts/arm64.sh), a plain name
  # matches both copies: this machine's is the one asked for, or the one copy of a
  # package for all architectures.
  status=$(dpkg-query -W -f='${Status}' "$pkg:$native" 2>/dev/null || dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
((${#missing[@]} == 0)) && exit 0
if [[ $(id -u) -eq 0 ]]; then
  echo "Installing missing packages: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q "${missing[@]}" >&2
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
