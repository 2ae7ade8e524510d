#!/usr/bin/env bash
# Builds the tests of the threaded pieces with ThreadSanitizer, in a build directory of its own,
# and runs them headless: the core (the keying thread and what keys through it), the port lock,
# the input watches (serial, parallel port, GPIO, the virtual unit, on fakes), the audio listener
# and the sidetone. A race, or a lock
# taken in two orders, fails the run; tests/tsan.supp says what is left out, and why.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

"$top/scripts/install-deps.sh"
build="$top/build-threads"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELKOR_TSAN=ON -DVELKOR_TESTS=ON -DVELKOR_WERROR=ON

# Each program with the cases of its threaded pieces ("*" for every case).
runs=(
  "tests/core/test_core *"
  "tests/platform/port/common/test_platform_port_common *"
  "tests/platform/port/serial/test_platform_port_serial *"
  "tests/platform/port/parport/test_platform_port_parport *"
  "tests/platform/port/gpio/test_platform_port_gpio *"
  "tests/platform/port/virtual/test_platform_port_virtual *"
  "tests/platform/port/wrappers/test_platform_port_wrappers *"
  "tests/platform/audio/test_platform_audio *"
  "tests/tone/test_tone AudioListener*:AudioInputPort*:AudioInput.*:SlowOpening.*:*AudioInputRefusedFile*:SpectrumHandOver.*"
)
targets=()
for run in "${runs[@]}"; do
  program=${run%% *}
  targets+=("${program##*/}")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/tsan.supp}"
for run in "${runs[@]}"; do
  program=${run%% *}
  echo "== ${program##*/} (${run#* })"
  "$build/$program" --gtest_filter="${run#* }" --gtest_brief=1
done
