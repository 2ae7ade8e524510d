#!/usr/bin/env bash
# Builds Velkor and starts it in its working folder.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

"$top/scripts/install-deps.sh"
build="$top/build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELKOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velkor

# Velkor keeps its files beside it, in a working folder of its own.
work="${VELKOR_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/velkor}"
mkdir -p "$work"
cd "$work"
exec "$build/velkor" "$@"
