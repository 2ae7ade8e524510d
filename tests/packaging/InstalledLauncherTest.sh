#!/bin/sh
# Installs Velkor into a temporary prefix, and again through DESTDIR, as the user running the
# test, and starts each installed velkor command: it must fill the working folder with the
# shipped files and run the installed program there.
# Arguments: the cmake program, the build folder, the folder of the shipped data files.
set -eu
cmake=$1
build=$2
shipped=$3

scratch=$(mktemp -d)
program=
cleanup() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_installed <name> <root>: runs <root>/bin/velkor and checks that it runs the program
# installed under <root> in its own working folder, given the shipped files; then ends it.
start_installed() {
  name=$1
  root=$2
  home="$scratch/home $name"
  log="$scratch/port-$name.log"
  QT_QPA_PLATFORM=offscreen VELKOR_HOME="$home" VELKOR_PORT="virtual:log=$log" \
    "$root/bin/velkor" >"$scratch/output-$name" 2>&1 &
  program=$!
  # The launcher replaces itself with the program, which writes the port as it starts.
  waited=0
  until [ -s "$log" ]; do
    kill -0 "$program" 2>/dev/null || fail "$name: velkor ended while starting: $(cat "$scratch/output-$name")"
    [ "$waited" -lt 600 ] || fail "$name: velkor wrote nothing to the port within a minute"
    waited=$((waited + 1))
    sleep 0.1
  done
  running=$(readlink -f "/proc/$program/exe")
  case "$running" in
    "$(readlink -f "$root")"/*) ;;
    *) fail "$name: the running program is $running, not one installed under $root" ;;
  esac
  [ "$(readlink -f "/proc/$program/cwd")" = "$(readlink -f "$home")" ] || fail "$name: not running in $home"
  for file in "$shipped"/*; do
    cmp -s "$file" "$home/$(basename "$file")" || fail "$name: $(basename "$file") was not copied into $home"
  done
  kill "$program"
  wait "$program" || true
  program=
}

prefix="$scratch/prefix with space"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install-prefix.log" ||
  fail "cmake --install --prefix: $(cat "$scratch/install-prefix.log")"
start_installed prefix "$prefix"

stage="$scratch/stage"
DESTDIR="$stage" "$cmake" --install "$build" --prefix /opt/velkor >"$scratch/install-destdir.log" ||
  fail "cmake --install with DESTDIR: $(cat "$scratch/install-destdir.log")"
start_installed destdir "$stage/opt/velkor"
