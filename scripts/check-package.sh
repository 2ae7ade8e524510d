#!/usr/bin/env bash
# Starts the installed `velkor` once, headless on the virtual unit, and checks that it ran: it
# readied its working folder, was still running after a few seconds, wrote to the port and
# left the key line up when it was ended; and that without a graphical session it says so and
# ends with status 1.
# Usage: scripts/check-package.sh [WORKING_FOLDER [SECONDS]]
# The working folder (default: a new temporary one, removed at the end) is left in place when
# given, so that a caller can see it outlive the package.
set -euo pipefail
seconds="${2:-5}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
work="${1:-$scratch/home}"
log="$scratch/port.log"
fail() { echo "check-package: $*" >&2; sed 's/^/  velkor: /' "$scratch/output" >&2 || true; exit 1; }

velkor="$(command -v velkor)" || fail "no velkor command on the PATH: is the package installed?"
QT_QPA_PLATFORM=offscreen VELKOR_HOME="$work" VELKOR_PORT="virtual:log=$log" \
  "$velkor" >"$scratch/output" 2>&1 &
pid=$!
sleep "$seconds"
kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; fail "velkor ended within $seconds s"; }
kill -TERM "$pid"
wait "$pid" || true

for kept in VelkorCode.txt VelkorNotesDIR.TXT; do
  [ -s "$work/$kept" ] || fail "$kept was not copied into the working folder $work"
done
[ -s "$log" ] || fail "nothing was written to the port"
# Each line is "<ns> <address> <value>"; the last write to the data register (888) keys up (D0 low).
last="$(awk '$2 == 888 { value = $3 } END { print value }' "$log")"
[ -n "$last" ] && [ $((last & 1)) -eq 0 ] || fail "the key line was left down (last data write: '${last}')"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VELKOR_HOME="$work" "$velkor" >"$scratch/output" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q "needs a graphical session" "$scratch/output" ||
  fail "without a display velkor ended with status $status, not 1 with the reason"
echo "check-package: $velkor ran $seconds s on the virtual unit, $(wc -l <"$log") port writes, key up at the end; without a display it said why"
