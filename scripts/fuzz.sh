#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in their own build folder and runs each for
# a bounded time on a scratch copy of its seed corpus (fuzz/corpus is never written to).
# Exits non-zero when any target finds an input that fails; the input is kept under
# <build>/findings and the command that replays it is printed.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    SECONDS per target (60); TARGETs by name, all when none
#
# VELKOR_FUZZ_BUILD names another build folder (default build-fuzz).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(code_file line_splitter startup_files reader port_choice network wav_file)

"$top/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null || ! clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a | grep -q /; then
  echo "fuzz.sh: needs clang and its libFuzzer runtime: apt-get install clang libclang-rt-14-dev" >&2
  exit 2
fi

build="${VELKOR_FUZZ_BUILD:-$top/build-fuzz}"
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVELKOR_FUZZ=ON -DVELKOR_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

findings="$build/findings"
mkdir -p "$findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
for target in "${targets[@]}"; do
  cp -r "$top/fuzz/corpus/$target" "$scratch/$target"
  echo "== fuzz_$target for ${seconds}s"
  # A single input taking 25 s is a hang, and a finding like a crash.
  if (cd "$scratch" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 \
        -print_final_stats=1 -artifact_prefix="$findings/$target-" "$scratch/$target" >"$scratch/$target.log" 2>&1); then
    grep -E '^(#[0-9]+\s+DONE|stat::number_of_executed_units)' "$scratch/$target.log" || true
  else
    tail -n 60 "$scratch/$target.log"
    echo "fuzz_$target found a failing input, kept in $findings; replay it with:"
    echo "  QT_QPA_PLATFORM=offscreen $build/fuzz/fuzz_$target $findings/$target-<name>"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
