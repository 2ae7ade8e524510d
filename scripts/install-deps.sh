#!/usr/bin/env bash
# Installs the Debian packages that building, testing and packaging Velkor need, if any are missing.
set -euo pipefail

# libxkbcommon-dev only answers Qt's own search for XKB, so that configuring reports nothing missing.
packages=(build-essential cmake qt6-base-dev libgl-dev libxcb-xkb-dev libxkbcommon-dev libgtest-dev libgmock-dev libgpiod-dev libasound2-dev pkg-config fonts-liberation xdg-utils file)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
