#!/usr/bin/env bash
# Builds Velkor for release and makes its Debian package; prints the package's path.
# Usage: scripts/package.sh [BUILD_FOLDER]   (default: build-package in the checkout)
set -euo pipefail
# Standard output carries only the path (deb=$(scripts/package.sh)); the build talks on standard error.
exec 3>&1 1>&2
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$top/build-package}")"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELKOR_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j"$(nproc)"
# Only the package of this build: an older version's file would be ambiguous to the caller.
rm -f "$build"/velkor_*.deb
(cd "$build" && cpack -G DEB)
package=("$build"/velkor_*.deb)
echo "${package[0]}" >&3
