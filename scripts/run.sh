#!/usr/bin/env bash
# Builds Velkor and starts it in its working folder ($XDG_DATA_HOME/velkor, or VELKOR_HOME).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

"$top/scripts/install-deps.sh"
build="$top/build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELKOR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velkor
exec "$build/velkor-launch" "$@"
