#!/usr/bin/env bash
# Makes the README's pictures: docs/main-window.png (the main window reading the virtual unit's
# player) and docs/waterfall.png (the audio input window reading a WAV file made here). Velkor runs
# under Xvfb with a working folder in a temporary folder, so nothing of yours is read or changed.
#   ./scripts/screenshots.sh [BUILD_DIR]
# Without BUILD_DIR it builds for release in build/, as scripts/run.sh does. Needs xvfb, xdotool,
# imagemagick and python3.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

build="${1:-}"
if [ -z "$build" ]; then
  build="$top/build"
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELKOR_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target velkor
fi
launcher="$(cd "$build" && pwd)/velkor-launch"

work="$(mktemp -d)"
xvfb=""
velkor=""
cleanup() {
  [ -n "$velkor" ] && kill "$velkor" 2>/dev/null && wait "$velkor" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

message="VVV CQ CQ DE DL1ABC DL1ABC K"
printf '%s ' "$message" >"$work/cq.txt"

# The same text as a receiver would hear it: 20 WPM at 650 Hz with 5 ms edges in white noise,
# 16-bit mono at 8000 Hz, the codes taken from the shipped code file.
python3 - "$top/data/VelkorCode.txt" "$work/cq.wav" "$message" <<'EOF'
import math, random, struct, sys, wave

codes = {}
with open(sys.argv[1], encoding="latin-1") as code_file:
    for line in code_file:
        fields = line.rstrip("\r\n").split("\t")
        if not line.startswith("*") and len(fields) > 1:
            codes[fields[0]] = fields[1]

rate, pitch, unit = 8000, 650.0, 1.2 / 20
edge = int(0.005 * rate)
levels = [0.0] * int(0.5 * rate)

def stretch(units, on):
    n = int(units * unit * rate)
    for i in range(n):
        ramp = min(1.0, i / edge, (n - 1 - i) / edge)
        levels.append(0.5 - 0.5 * math.cos(math.pi * ramp) if on else 0.0)

for word in sys.argv[3].split():
    for char in word:
        for element in codes[char]:
            stretch(1 if element == "0" else 3, True)
            stretch(1, False)
        stretch(2, False)
    stretch(4, False)

random.seed(1)
samples = bytearray()
for i, level in enumerate(levels):
    value = 0.3 * level * math.sin(2 * math.pi * pitch * i / rate) + random.gauss(0.0, 0.05)
    samples += struct.pack("<h", max(-32768, min(32767, int(value * 32767))))
with wave.open(sys.argv[2], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(rate)
    out.writeframes(bytes(samples))
EOF

exec 3>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"

# Waits up to 20 s for a window of that title and prints its id.
window() {
  for _ in $(seq 200); do
    xdotool search --name "$1" 2>/dev/null | head -1 && return
    sleep 0.1
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}

# Starts Velkor in a fresh working folder with the environment given, presses Read Morse Input
# (its place in the main window is fixed) and lets it read for the seconds given.
read_for() {
  local seconds="$1" home="$work/home-$RANDOM"
  shift
  env VELKOR_HOME="$home" "$@" "$launcher" >"$work/velkor.log" 2>&1 &
  velkor=$!
  main=$(window "^Orvane Velkor Code Facility")
  xdotool mousemove --window "$main" 280 32 click 1
  sleep "$seconds"
}

stop_velkor() {
  kill "$velkor"
  wait "$velkor" || true
  velkor=""
}

# Shot of one window, in few colours so that the file stays small.
shoot() {
  import -window "$1" "$work/shot.png"
  convert "$work/shot.png" -strip -colors "$3" "PNG8:$2"
  echo "$2: $(stat -c %s "$2") bytes"
}

# Tolerant timing reads from the first character; the shortest-mark rule spends the first word
# learning the speed.
read_for 17 VELKOR_READER=tolerant VELKOR_PORT="virtual:play=$work/cq.txt,wpm=20"
shoot "$main" "$top/docs/main-window.png" 64
stop_velkor

read_for 11 VELKOR_PORT=virtual VELKOR_INPUT="audio:file=$work/cq.wav"
shoot "$(window "^Velkor audio input$")" "$top/docs/waterfall.png" 128
stop_velkor
